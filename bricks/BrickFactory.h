#pragma once
// Factories: destructible bricks that make a copy of a template brick with
// every hit, which slides out of the factory in a fixed direction until it no
// longer overlaps it and then plays on as a brick of the round. A factory has
// a stock; once it is spent the next hit destroys it. Destroying a factory
// shutdown brick lights a short fuse on every factory and shutdown brick.

#include <cstdint>

#include "bricks/BrickDestructible.h"

class CBrickStyleSheetFactory : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetFactory)
public:
                        CBrickStyleSheetFactory()           { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetFactory() override { FreeProperties(); }

    CClassInfo*         GetBrickClass() const override;

    const CFPoint&      GetDirection() const                { return m_Direction; }
    uint32_t            GetGenerateSound() const            { return m_GenerateSound; }
    uint32_t            GetGenerateSeq() const              { return m_GenerateSeq; }

private:
    CFPoint             m_Direction;                        // "Direction": its length does not matter
    uint32_t            m_GenerateSound;                    // "Generate Sound"
    uint32_t            m_GenerateSeq;                      // "Generate Seq"
};

class CBrickStyleSheetFactoryShutdown : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetFactoryShutdown)
public:
                        CBrickStyleSheetFactoryShutdown()   { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetFactoryShutdown() override { FreeProperties(); }

    CClassInfo*         GetBrickClass() const override;
    float               GetShutdownDelay() const            { return m_ShutdownDelay; }

private:
    float               m_ShutdownDelay;                    // "Shutdown Delay", seconds
};

class CBrickFactory : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickFactory)
public:
    static constexpr float kLongestStep = 5.0f;             // pixels a made brick slides per axis and frame

                        CBrickFactory();
                        ~CBrickFactory() override;          // the template; forgets the brick being made

    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override       { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                Update(CSprite* sprite, unsigned int time) override;    // slides the brick being made
    void                UpdateBrick() override;             // the making animation, then the loop
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& point) override;
    void                PostReadCleanUp(CGenericTypedCObjectPointer* owner) override;   // a style from the template

    unsigned int        SetStyleSheetToGenerate(unsigned int index);    // answers the index
    void                UpdateBrickToGenerateFromStyleSheet();
    void                SetBrickBeingGenerated(CBrickBase* brick);
    CBrickBase*         GenerateBrick();                    // the new brick, sliding out
    void                DetermineMovementForGeneratedBrick(CFPoint* movement);
    bool                IsBusyGeneratingABrick() const      { return m_pBrickBeingGenerated != nullptr; }

    CBrickBase*         GetTemplate() const                 { return m_pBrickToGenerate; }
    uint32_t            GetStyleToGenerate() const          { return m_StyleToGenerate; }
    CBrickBase*         GetBrickBeingGenerated() const      { return m_pBrickBeingGenerated; }
    const CFPoint&      GetMovementLeftOver() const         { return m_MovementLeftOver; }
    uint32_t            GetStock() const                    { return m_NumberOfBricksToGenerate; }
    void                SetStock(uint32_t stock)            { m_NumberOfBricksToGenerate = stock; }

private:
    CFPoint             m_MovementLeftOver;                 // "Debug/Factory Movement Left Over"
    uint32_t            m_StyleToGenerate;                  // "Generate Brick Style"
    CBrickBase*         m_pBrickToGenerate;                 // "Generate Brick Details"; owned
    CBrickBase*         m_pBrickBeingGenerated;             // not owned; nulled when that brick is deleted
    uint32_t            m_NumberOfBricksToGenerate;         // "Number of bricks to generate"
    uint32_t            m_Making;                           // the "Generate Seq" animation runs
};

class CBrickFactoryShutdown : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickFactoryShutdown)
public:
                        CBrickFactoryShutdown()             { InitProperties(); }
                        ~CBrickFactoryShutdown() override   { FreeProperties(); }

    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override       { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    int                 DoDestroy(CDestroyParams* params) override;     // the factories' fuses, then the effects

    void                DestroyAllFactories();              // every other factory and shutdown brick is fused
};
