#pragma once
// The one application object of a test program: the shared main (test_main.cpp) creates it before
// the first test and destroys it after the last, so widgets, fonts and painting work in every case.

#include <QApplication>

namespace nexor::test {

QApplication& application();

}  // namespace nexor::test
