#include <gtest/gtest.h>
#include "platform/Afx.h"

TEST(CStringTest, FindAndCut)
{
    CString s("http://www.a.com/");
    EXPECT_EQ(0, s.Find(""));
    EXPECT_EQ(4, s.Find(":"));
    EXPECT_EQ(-1, s.Find("zz"));
    EXPECT_EQ(11, s.Find("a", 8));
    EXPECT_EQ("", s.Left(-1));
    EXPECT_EQ("", s.Mid(100));
    EXPECT_EQ(s, s.Left(100));
    EXPECT_EQ("com/", s.Right(4));
}

TEST(CStringTest, DoubleByteAware)
{
    // "中" in GBK is D6 D0; "\xB5\x5C" is a character whose trail byte is a backslash.
    CString s("\xB5\x5C" "A");
    EXPECT_EQ(-1, s.Find('\\'));
    EXPECT_EQ(-1, s.ReverseFind('\\'));
    CString lower("ABC\xB5\x5A");
    lower.MakeLower();
    EXPECT_EQ(CString("abc\xB5\x5A"), lower);
}

TEST(CStringTest, ReplaceIsOnePass)
{
    CString s("&amp;amp;");
    s.Replace("&amp;", "&");
    EXPECT_EQ("&amp;", s);
}
