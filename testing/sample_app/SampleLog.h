// What the sample application's handlers did, in order, for the tests to read.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& SampleLog();
