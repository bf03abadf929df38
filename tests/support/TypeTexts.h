#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One row of a vocabulary table: a type constant and the text it must be.
struct TypeText {
    const std::string& constant;
    const char* text;
};

inline void expectTypes(const std::vector<TypeText>& table) {
    for (const TypeText& row : table)
        EXPECT_EQ(row.constant, row.text);
}
