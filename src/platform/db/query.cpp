#include "platform/db/query.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/db/packed_row.h"
#include "platform/db/server_clock.h"
#include "platform/db/sql_params.h"

namespace nexor::db {

// --- Param -----------------------------------------------------------------------------------

namespace {

Error paramError(const std::string& name, const std::string& text) {
  return Error(0, "Parameter '" + name + "': " + text);
}

}  // namespace

void Param::setValue(Value value) {
  if (!value.isNull()) type_ = fieldTypeOf(value);
  value_ = std::move(value);
}

std::string Param::asString() const { return formatValue(value_); }

void Param::setAsString(std::string_view text) {
  type_ = FieldType::Text;
  // Two assignments rather than a conditional temporary, which GCC 12 at -O2 takes for a
  // free of a non-heap object (-Wfree-nonheap-object).
  if (text.empty())
    value_ = Value();
  else
    value_ = Value(std::string(text));
}

std::int64_t Param::asInteger() const {
  if (const std::string* t = value_.textIf()) {
    std::int64_t v = 0;
    auto res = std::from_chars(t->data(), t->data() + t->size(), v);
    if (res.ec != std::errc() || res.ptr != t->data() + t->size())
      throw paramError(name_, "'" + *t + "' is not a valid integer value");
    return v;
  }
  if (value_.type() == ValueType::Integer || value_.isNull()) return value_.toInteger();
  return static_cast<std::int64_t>(std::nearbyint(value_.toFloat()));
}

void Param::setAsInteger(std::int64_t value) {
  type_ = FieldType::Integer;
  value_ = Value(static_cast<long long>(value));
}

double Param::asFloat() const {
  if (const std::string* t = value_.textIf()) {
    if (auto v = strToFloat(*t)) return *v;
    throw paramError(name_, "'" + *t + "' is not a valid floating point value");
  }
  return value_.toFloat();
}

void Param::setAsFloat(double value) {
  type_ = FieldType::Float;
  value_ = Value(value);
}

DateTime Param::asDateTime() const {
  if (const std::string* t = value_.textIf()) {
    if (auto v = parseDateTime(*t)) return *v;
    throw paramError(name_, "'" + *t + "' is not a valid date and time");
  }
  if (value_.isNumber()) return DateTime{value_.toFloat()};
  return value_.isNull() ? DateTime{} : value_.toDateTime();
}

void Param::setAsDateTime(DateTime value) {
  type_ = FieldType::DateTime;
  value_ = Value(value);
}

Blob Param::asBlob() const {
  if (value_.isNull()) return {};
  if (value_.type() == ValueType::Blob) return value_.toBlob();
  std::string text = asString();
  return Blob(text.begin(), text.end());
}

void Param::setAsBlob(Blob value) {
  type_ = FieldType::Blob;
  value_ = Value(std::move(value));
}

// --- Query -----------------------------------------------------------------------------------

Query::Query() {
  sql_.onChange = [this] { sqlChanged(); };
}

Query::Query(Database* database) : Query() { setDatabase(database); }

Query::Query(std::shared_ptr<Connection> connection) : Query() { connection_ = std::move(connection); }

Query::~Query() {
  sql_.onChange = nullptr;
  detachDatabase();
}

void Query::detachDatabase() {
  if (database_) database_->unregisterQuery(this);
  database_ = nullptr;
}

void Query::setDatabase(Database* database) {
  if (database == database_ && !connection_) return;
  close();
  lastRun_.reset();
  detachDatabase();
  connection_.reset();
  database_ = database;
  if (database_) database_->registerQuery(this);
}

void Query::setConnection(std::shared_ptr<Connection> connection) {
  close();
  lastRun_.reset();
  detachDatabase();
  connection_ = std::move(connection);
}

Connection& Query::connection() const {
  if (connection_) return *connection_;
  const std::string prefix = name().empty() ? std::string() : name() + ": ";
  if (!database_) throw Error(0, prefix + "No database or connection for the query");
  // As the original session did, a query opens its database on first use.
  if (!database_->connected()) database_->open();
  return database_->connection();
}

Connection* Query::updateConnection() const {
  if (connection_) return connection_.get();
  return database_ && database_->connected() ? &database_->connection() : nullptr;
}

void Query::sqlChanged() {
  close();
  prepared_ = false;
  ScannedSql scanned = scanParams(sql_.text());
  std::vector<Param> next;
  next.reserve(scanned.names.size());
  for (const std::string& name : scanned.names) {
    auto old = std::find_if(params_.begin(), params_.end(), [&](const Param& p) { return p.name() == name; });
    next.push_back(old != params_.end() ? *old : Param(name));
  }
  params_ = std::move(next);
}

Param& Query::param(int index) {
  if (index < 0 || index >= paramCount()) throw Error(0, "Parameter index out of range");
  return params_[index];
}

Param* Query::findParam(std::string_view name) {
  if (!name.empty() && name.front() == ':') name.remove_prefix(1);
  for (Param& p : params_)
    if (sameName(p.name(), name)) return &p;
  return nullptr;
}

Param& Query::paramByName(std::string_view name) {
  Param* p = findParam(name);
  if (!p) {
    const std::string prefix = this->name().empty() ? std::string() : this->name() + ": ";
    throw Error(0, prefix + "Parameter '" + std::string(name) + "' not found");
  }
  return *p;
}

void Query::prepare() {
  if (sql_.count() == 0) throw Error(0, (name().empty() ? "" : name() + ": ") + "No SQL statement available");
  prepared_ = true;
}

BindList Query::binds() {
  takeMasterValues();
  BindList list;
  list.reserve(params_.size());
  for (const Param& p : params_) list.push_back(Bind{p.name(), p.value(), p.dataType()});
  return list;
}

void Query::execSql() {
  close();
  Result result = connection().execute(sql_.text(), binds());
  rowsAffected_ = result.rowsAffected;
  for (Bind& out : result.outputs)
    if (Param* p = findParam(out.name)) p->setValue(std::move(out.value));
}

void Query::setFieldType(const std::string& name, FieldType type) { typeHints_[upperAscii(name)] = type; }

Field& Query::addField(const std::string& name, FieldType type, int size) {
  Field& f = addDataField(name, type, size);
  declared_.push_back(upperAscii(name));
  if (type != FieldType::Unknown) setFieldType(name, type);
  return f;
}

namespace {

// NUMBER arrives as Float, as the original delivered it with integers and BCD off.
FieldType typeFromValues(const std::vector<PackedRow>& rows, std::size_t column) {
  for (const auto& row : rows) {
    const ValueType type = row.type(column);
    if (type == ValueType::Null) continue;
    switch (type) {
      case ValueType::Integer:
      case ValueType::Float:
        return FieldType::Float;
      case ValueType::DateTime:
        return FieldType::DateTime;
      case ValueType::Blob:
        return FieldType::Blob;
      default:
        return FieldType::Text;
    }
  }
  return FieldType::Text;
}

}  // namespace

void Query::setReuseWhileUnchanged(bool reuse) {
  reuse_ = reuse;
  if (!reuse_) lastRun_.reset();
}

std::string Query::runKey(const BindList& binds) {
  std::string key = sql_.text();
  auto add = [&](const std::string& part) {
    key += '\0';
    key += part;
  };
  for (const Bind& b : binds) {
    add(b.name);
    add(std::to_string(static_cast<int>(b.type)) + ":" + std::to_string(static_cast<int>(b.value.type())) + ":" +
        b.value.toText());
  }
  SessionState& session = connection().session();
  add(session.user);
  add(std::to_string(static_cast<int>(session.company.type())) + ":" + session.company.toText());
  add(std::to_string(std::floor(ServerClock::now().days)));
  return key;
}

PackedResult Query::fetch(std::uint64_t& origin) {
  origin = 0;
  Connection& c = connection();
  BindList list = binds();
  if (!reuse_) return c.executePacked(sql_.text(), list);
  // Marked before running: rows committed meanwhile by another connection are newer than the
  // mark, so the next open runs again.
  const std::optional<ChangeMark> mark = c.changeMark();
  std::string key = runKey(list);
  if (mark && lastRun_ && lastRun_->connection == &c && lastRun_->mark == *mark && lastRun_->key == key) {
    origin = lastRun_->origin;
    return lastRun_->result;
  }
  lastRun_.reset();
  PackedResult result = c.executePacked(sql_.text(), list);
  // Inside a write transaction there is no mark to keep it by.
  if (mark && c.changeMark() == mark) {
    static std::uint64_t runs = 0;
    origin = ++runs;
    lastRun_.reset(new LastRun{std::move(key), &c, *mark, result, origin});
  }
  return result;
}

void Query::openCursor() {
  if (sql_.count() == 0) throw Error(0, (name().empty() ? "" : name() + ": ") + "No SQL statement available");
  std::uint64_t origin = 0;
  PackedResult result = fetch(origin);
  if (result.columns.empty())
    throw Error(0, (name().empty() ? "" : name() + ": ") + "The statement returns no result set");
  std::vector<ColumnInfo> columns = std::move(result.columns);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    ColumnInfo& c = columns[i];
    // Two columns of one name (A.ID, B.ID) become ID and ID_1.
    std::string base = c.name;
    for (int n = 1; std::any_of(columns.begin(), columns.begin() + i,
                                [&](const ColumnInfo& o) { return sameName(o.name, c.name); });
         ++n)
      c.name = base + "_" + std::to_string(n);
    auto hint = typeHints_.find(upperAscii(c.name));
    if (hint != typeHints_.end())
      c.type = hint->second;
    else if (c.type == FieldType::Unknown)
      c.type = typeFromValues(result.rows, i);
  }
  for (const std::string& d : declared_)
    if (std::none_of(columns.begin(), columns.end(), [&](const ColumnInfo& c) { return sameName(c.name, d); }))
      throw Error(0, (name().empty() ? "" : name() + ": ") + "Field '" + d + "' not found");
  setDataFields(columns);
  loadRows(std::move(result.rows), std::move(result.conform), origin);
  for (Bind& out : result.outputs)
    if (Param* p = findParam(out.name)) p->setValue(std::move(out.value));
}

void Query::closeCursor() {}

bool Query::takeMasterValues() {
  if (!masterLink_.active()) return false;
  Dataset& master = *masterLink_.dataset();
  bool changed = false;
  for (Param& p : params_) {
    const Field* f = master.findField(p.name());
    if (!f) continue;
    Value v = f->value();
    if (!(v == p.value()) || p.dataType() != f->dataType()) changed = true;
    p.setValue(std::move(v));
    p.setDataType(f->dataType());
  }
  return changed;
}

void Query::refreshFromMaster() {
  if (!active() || !takeMasterValues()) return;
  disableControls();
  struct Enable {
    Dataset& d;
    ~Enable() { d.enableControls(); }
  } enable{*this};
  close();
  open();
}

void Query::MasterLink::activeChanged() {
  if (active()) query_.refreshFromMaster();
}

void Query::MasterLink::dataChanged(const Field* field) {
  if (!field) query_.refreshFromMaster();
}

}  // namespace nexor::db
