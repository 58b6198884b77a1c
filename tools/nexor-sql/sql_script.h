#pragma once
// Splits a script file into statements the way SQL*Plus reads one: a block (BEGIN or DECLARE)
// runs up to a line holding only "/", any other statement up to a ";" that ends a line.

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> splitScript(std::string_view script);
