/*
 * Checks that RunGuarded returns 0 for work that ends normally and otherwise the code of the
 * exception.
 */
#include "platform/win/guard.h"

#include <gtest/gtest.h>
#include <windows.h>

TEST(Guard, ReportsTheExceptionThatEndedTheWork) {
    // volatile keeps the compiler from seeing the null, so the write really happens and faults.
    int* volatile nowhere = nullptr;
    EXPECT_EQ(win::RunGuarded([] {}), 0u);
    EXPECT_EQ(win::RunGuarded([&] { *nowhere = 1; }), 0xC0000005u);
    EXPECT_EQ(win::RunGuarded([] { RaiseException(0x6BA, 0, 0, nullptr); }), 0x6BAu);
}
