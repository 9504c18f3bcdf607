// The base of ambient creatures: registered, abstract, a sprite AI.

#include "backgrounds/SpriteAIBackground.h"

#include <gtest/gtest.h>


namespace {

TEST(SpriteAIBackground, IsAnAbstractSpriteAIOfItsOwnName) {
    CClassInfo* info = CSpriteAIBackground::SGetClassInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->GetName(), "CSpriteAIBackground");
    EXPECT_TRUE(info->IsAbstract());
    EXPECT_TRUE(info->IsA(CSpriteAI::SGetClassInfo()));
    EXPECT_EQ(info->New(__FILE__, __LINE__), nullptr);      // only its subclasses are made
    EXPECT_EQ(info->GetPropertyCount(), CSpriteAI::SGetClassInfo()->GetPropertyCount());
}

}  // namespace
