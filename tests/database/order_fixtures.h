#pragma once
// The order routines' company (routine_cases_orders.cpp), for the tests of other files.

#include <string>
#include <vector>

namespace nexor::test {

// Order 101, approved, ready to be closed, distributed whole over two stores of its customer's
// chain (items 1 and 2), with the company, customers and terms it needs.
std::vector<std::string> distributedOrderFixture();

}  // namespace nexor::test
