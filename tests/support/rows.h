// A family's table of exports: one row per export with at least `name` (a short name for test
// names) and `exportName`.
#ifndef ZYLCC_TESTS_SUPPORT_ROWS_H_
#define ZYLCC_TESTS_SUPPORT_ROWS_H_

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace zyl::test {

// The row of `table` for an export; a failure, and the first row, if there is none.
template <typename Row, std::size_t kRows>
const Row& RowFor(const Row (&table)[kRows], const char* exportName) {
  for (const Row& row : table) {
    if (std::strcmp(row.exportName, exportName) == 0) return row;
  }
  ADD_FAILURE() << exportName << " is not in the table";
  return table[0];
}

// Tests run once per row of a family's table take the row's export name as their parameter
// (printed as the name in test listings):
//
//   class FooExhaustive : public PerExport {};
//   TEST_P(FooExhaustive, EveryColour) { const FnInfo& f = RowFor(kFns, GetParam()); ... }
//   ZYL_INSTANTIATE_PER_ROW(FooExhaustive, kFns);
using PerExport = ::testing::TestWithParam<const char*>;

template <typename Row, std::size_t kRows>
std::vector<const char*> ExportNamesOf(const Row (&table)[kRows]) {
  std::vector<const char*> names;
  for (const Row& row : table) names.push_back(row.exportName);
  return names;
}

}  // namespace zyl::test

// One instance of each TEST_P of `Suite` (a PerExport) per row of `table`, named by the row's
// `name`.
#define ZYL_INSTANTIATE_PER_ROW(Suite, table)                                                   \
  INSTANTIATE_TEST_SUITE_P(Each, Suite, ::testing::ValuesIn(::zyl::test::ExportNamesOf(table)), \
                           [](const ::testing::TestParamInfo<const char*>& info) {              \
                             return std::string(::zyl::test::RowFor(table, info.param).name);   \
                           })

#endif  // ZYLCC_TESTS_SUPPORT_ROWS_H_
