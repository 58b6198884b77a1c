#pragma once
// Reads the corpus file: the system's statements and blocks grouped by screen, each with its binds
// and the result it must give on the corpus fixture. The format is described at the top of
// corpus.txt.

#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace corpus {

struct ExpectedColumn {
  std::string name;
  std::string type;  // NUMBER, TEXT, DATE, BLOB
  int size = -1;     // checked only when given
};

// One statement run with its binds and what it must give; a case runs its steps in order on one
// database, so a later step can read what an earlier one wrote.
struct Step {
  std::string sql;
  nexor::db::BindList binds;
  std::optional<std::vector<ExpectedColumn>> columns;
  std::optional<std::vector<std::string>> rows;  // cells joined by " | "
  std::optional<long long> affected;
  std::optional<int> errorCode;
  std::string errorText;                                     // prefix of the message, when given
  std::vector<std::pair<std::string, std::string>> outputs;  // OUT binds: name, rendered value
  std::vector<std::string> notInTrace;                       // texts (a password) that must not reach the engine
  std::string clientAction;  // "start", "commit" or "rollback" of the client's transaction, instead of sql
  std::string file;          // the corpus file's name, for messages
  int line = 0;
};

struct Case {
  std::string screen;
  std::string name;
  std::vector<Step> steps;
  std::string file;
  int line = 0;
  std::string notOnServer;  // why the case runs on SQLite only, when it does
};

struct Corpus {
  std::vector<std::string> fixture;  // Oracle statements run on every fresh database
  std::vector<Case> cases;
};

// Raises std::runtime_error naming the file and line of a malformed entry.
Corpus readCorpus(const std::string& path);

// corpus.txt of the folder, then every other *.txt of it in name order (one per screen family):
// their fixtures run one after the other, their cases join one list.
Corpus readCorpusFolder(const std::string& folder);

// The text form results are written in: <null>, numbers in shortest form with a decimal point,
// dates as dd/mm/yyyy hh:nn:ss, blobs as blob:<bytes>; texts that are empty or begin or end with a
// blank in single quotes.
std::string renderValue(const nexor::db::Value& value);
std::string renderRow(const std::vector<nexor::db::Value>& row);
std::string typeName(nexor::db::FieldType type);

}  // namespace corpus
