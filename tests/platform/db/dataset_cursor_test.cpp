#include <gtest/gtest.h>

#include "dataset_test_support.h"
#include "platform/db/datetime.h"

using namespace nexor::db;
using namespace dataset_test;

TEST(DatasetCursor, EofBofAndRecNoFollowTheMoves) {
  auto d = people({{1, "a"}, {2, "b"}, {3, "c"}});
  struct Step {
    const char* what;
    void (Dataset::*move)();
    int recNo;
    bool bof, eof;
  };
  const Step steps[] = {
      {"first", &Dataset::first, 1, true, false},  {"next", &Dataset::next, 2, false, false},
      {"next", &Dataset::next, 3, false, false},   {"next at the end", &Dataset::next, 3, false, true},
      {"prior", &Dataset::prior, 2, false, false}, {"last", &Dataset::last, 3, false, true},
      {"first", &Dataset::first, 1, true, false},  {"prior at the start", &Dataset::prior, 1, true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ((*d).*s.move)();
    EXPECT_EQ(d->recNo(), s.recNo);
    EXPECT_EQ(d->bof(), s.bof);
    EXPECT_EQ(d->eof(), s.eof);
    EXPECT_EQ(d->fieldByName("ID").asInteger(), s.recNo);
  }
  d->setRecNo(2);
  EXPECT_EQ(d->fieldByName("NAME").asString(), "b");
  EXPECT_THROW(d->setRecNo(4), Error);
  EXPECT_THROW(d->setRecNo(0), Error);
  EXPECT_EQ(d->recNo(), 2);

  // The usual loop visits every row once.
  std::vector<std::string> seen;
  for (d->first(); !d->eof(); d->next()) seen.push_back(d->fieldByName("NAME").asString());
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));

  auto empty = people();
  EXPECT_TRUE(empty->eof() && empty->bof());
  EXPECT_EQ(empty->recNo(), 0);
  EXPECT_TRUE(empty->fieldByName("NAME").isNull());
}

TEST(DatasetCursor, LocateMatchesInTheFieldsTypesWithOptions) {
  auto d = people({{1, "Ação Norte", encodeDate(2024, 1, 2)},
                   {2, "beta", encodeDate(2024, 1, 3)},
                   {3, "Beta", encodeDate(2024, 1, 3)}});
  struct Case {
    const char* fields;
    std::vector<Value> values;
    LocateOptions options;
    int recNo;  // 0: not found
  };
  const Case cases[] = {
      {"NAME", {"Beta"}, {}, 3},
      {"NAME", {"BETA"}, {}, 0},
      {"NAME", {"BETA"}, {true, false}, 2},
      {"name", {"AÇÃO NORTE"}, {true, false}, 1},
      {"NAME", {"Açã"}, {false, true}, 1},
      {"NAME", {"Açã"}, {}, 0},
      {"ID", {2}, {}, 2},
      {"ID", {"3"}, {}, 3},
      {"ID", {"2,0"}, {}, 2},
      {"DATA;NAME", {"03/01/2024", "Beta"}, {}, 3},
      {"DATA; NAME", {encodeDate(2024, 1, 3), "beta"}, {}, 2},
      {"ID", {Value()}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fields) + " " + c.values[0].toText());
    d->setRecNo(1);
    EXPECT_EQ(d->locate(c.fields, c.values, c.options), c.recNo != 0);
    EXPECT_EQ(d->recNo(), c.recNo != 0 ? c.recNo : 1) << "a failed search leaves the cursor";
  }
  EXPECT_THROW(d->locate("ID;NAME", std::vector<Value>{1}), Error);
  EXPECT_THROW(d->locate("NOPE", Value(1)), Error);
  EXPECT_EQ(d->lookup("ID", {3}, "NAME"), Value("Beta"));
  EXPECT_TRUE(d->lookup("ID", {9}, "NAME").isNull());
}

TEST(DatasetCursor, BookmarksSurviveInsertsAndDeletesOfOtherRows) {
  auto d = people({{1, "a"}, {2, "b"}, {3, "c"}});
  d->setRecNo(2);
  Bookmark b = d->bookmark();
  d->first();
  d->insert();
  d->fieldByName("NAME").setAsString("front");
  d->post();
  d->last();
  d->deleteRecord();
  ASSERT_TRUE(d->bookmarkValid(b));
  d->gotoBookmark(b);
  EXPECT_EQ(d->fieldByName("NAME").asString(), "b");
  EXPECT_EQ(d->recNo(), 3);

  d->deleteRecord();
  EXPECT_FALSE(d->bookmarkValid(b));
  EXPECT_THROW(d->gotoBookmark(b), Error);
  EXPECT_THROW(d->gotoBookmark(Bookmark{}), Error);
}

TEST(DatasetCursor, DeletingMovesToTheNextRowOrTheNewLast) {
  auto d = people({{1, "a"}, {2, "b"}, {3, "c"}});
  d->setRecNo(2);
  d->deleteRecord();
  EXPECT_EQ(d->fieldByName("NAME").asString(), "c");
  d->deleteRecord();
  EXPECT_EQ(d->fieldByName("NAME").asString(), "a");
  d->deleteRecord();
  EXPECT_TRUE(d->isEmpty());
  EXPECT_TRUE(d->eof() && d->bof());
}
