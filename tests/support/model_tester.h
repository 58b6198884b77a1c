#pragma once
// Qt's model tester on a model for as long as the checker lives: every check it makes after each
// change of the model, and the failures it reports become test failures.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QString>
#include <memory>

namespace nexor::ui::test {

class ModelChecker {
 public:
  explicit ModelChecker(QAbstractItemModel* model) {
    failures() = 0;
    previous_ = qInstallMessageHandler(&ModelChecker::report);
    tester_ =
        std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
  }
  ~ModelChecker() {
    tester_.reset();
    qInstallMessageHandler(previous_);
    EXPECT_EQ(failures(), 0) << "the model tester reported failures";
  }
  ModelChecker(const ModelChecker&) = delete;
  ModelChecker& operator=(const ModelChecker&) = delete;

 private:
  static int& failures() {
    static int count = 0;
    return count;
  }
  static void report(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (context.category && QString(context.category) == QLatin1String("qt.modeltest") && type != QtDebugMsg) {
      ++failures();
      ADD_FAILURE() << text.toStdString();
    }
  }

  QtMessageHandler previous_ = nullptr;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

}  // namespace nexor::ui::test
