#pragma once
// Bricks that put other bricks in place of bricks during play. The splitter
// breaks, after an optional splitting animation, into the child bricks its
// style lists, each at its offset from the splitter and given a drift. The
// change-area brick looks like a brick of another style; when it breaks,
// every changeable brick in an ellipse around it turns into a brick of that
// style, later the further it lies, through a plug-in it hands each of them.

#include <cstdint>

#include "bricks/BrickDestructible.h"
#include "foundation/List.h"

// One brick a splitter breaks into: a whole brick, placed at its own
// "Debug/Brick Position" from the splitter, and the velocity it drifts off with.
class CBrickSplitNChild : public CObject {
    DECLARE_CLASS_INFO(CBrickSplitNChild)
public:
                        CBrickSplitNChild()                 { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickSplitNChild() override       { FreeProperties(); }   // the brick too

    CBrickBase*         GetChildBrick() const               { return m_pChildBrick; }
    void                SetChildBrick(CBrickBase* brick);   // owned from now on
    const CFPoint&      GetDriftVelocity() const            { return m_DriftVelocity; }
    void                SetDriftVelocity(const CFPoint& velocity) { m_DriftVelocity = velocity; }

private:
    CBrickBase*         m_pChildBrick;                      // "Child Brick"; owned
    CFPoint             m_DriftVelocity;                    // "Drift Velocity"
};

class CBrickStyleSheetSplitN : public CBrickStyleSheet {
    DECLARE_CLASS_INFO(CBrickStyleSheetSplitN)
public:
                        CBrickStyleSheetSplitN();
                        ~CBrickStyleSheetSplitN() override  { FreeProperties(); }   // the children too

    CClassInfo*         GetBrickClass() const override;
    uint32_t            GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

    uint32_t            GetSplittingSeq() const             { return m_SplittingSeq; }
    uint32_t            GetSplitSound() const               { return m_SplitSound; }
    uint32_t            GetBreakParticleGen() const         { return m_BreakParticleGen; }
    uint32_t            GetNumChildren() const              { return m_ChildSplitList.GetCount(); }
    CBrickSplitNChild*  GetChild(uint32_t i) const          { return m_ChildSplitList[i]; }
    void                AddChild(CBrickSplitNChild* child)  { m_ChildSplitList.Add(child); }   // owned
    void                DestroyAllChildren()                { m_ChildSplitList.DestroyAll(); }
    void                SetSplittingSeq(uint32_t sequence)  { m_SplittingSeq = sequence; }

private:
    uint32_t            m_PrimarySequence;                  // "Primary Sequence"
    uint32_t            m_SplittingSeq;                     // "Splitting Seq": 0 splits at once
    uint32_t            m_SplitSound;                       // "Split Sound"
    uint32_t            m_BreakParticleGen;                 // "Particles/Break Particle Gen"
    CList<CBrickSplitNChild*> m_ChildSplitList;             // "Children", owned, in spawn order
};

class CBrickSplitN : public CBrickBase {
    DECLARE_CLASS_INFO(CBrickSplitN)
public:
    enum : uint32_t { kWhole = 0, kSplitting = 1, kReadyToSplit = 2 };

                        CBrickSplitN() : m_State(kWhole)    { InitProperties(); }
                        ~CBrickSplitN() override            { FreeProperties(); }

    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override       { return true; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;         // the primary sequence from a random frame
    void                UpdateBrick() override;             // the split, once its animation has played
    int                 DoDestroy(CDestroyParams* params) override;     // refused while splitting

    void                StartSplitAnimation();
    void                SpawnSplitChildren();               // appended to the brick list
    uint32_t            GetState() const                    { return m_State; }

private:
    CBrickStyleSheetSplitN* GetSplitStyle() const;

    uint32_t            m_State;                            // run time only
};

class CBrickStyleSheetChangeArea : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetChangeArea)
public:
                        CBrickStyleSheetChangeArea()        { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetChangeArea() override { FreeProperties(); }

    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // type "Exploding"
    CClassInfo*         GetBrickClass() const override;

    uint32_t            GetOverlaySequence() const          { return m_OverlaySequence; }
    float               GetDelay() const                    { return m_Delay; }
    float               GetChangeXRadius() const            { return m_ChangeXRadius; }
    float               GetChangeYRadius() const            { return m_ChangeYRadius; }
    uint32_t            GetIdleParticleGenerator() const    { return m_IdleParticleGenerator; }

private:
    uint32_t            m_OverlaySequence;                  // "Overlay Sequence"
    float               m_Delay;                            // "Delay": on the ellipse's edge; none at its centre
    float               m_ChangeXRadius;                    // "Change X Radius"
    float               m_ChangeYRadius;                    // "Change Y Radius"
    uint32_t            m_IdleParticleGenerator;            // "Idle Particle Generator"
};

class CBrickChangeArea : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickChangeArea)
public:
                        CBrickChangeArea()                  { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickChangeArea() override        { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override   { params->m_Refuse = 1; }
    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override       { return true; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;         // dressed as the target style
    void                Update(CSprite* sprite, unsigned int time) override;    // overlay and idle sparks
    CPolygon2D*         GetCollisionPolygon(CSprite* sprite) override;          // the target style's
    CPolygon2D*         GetGridPolygon() override;
    void                EditorDraw(CBrickBaseEditorDrawParams* params) override;
    int                 DoDestroy(CDestroyParams* params) override;     // changes the neighbours; 0

    void                ChangeNeighbors();
    bool                GetIsBrickCorrectType(CBrickBase*)  { return true; }
    void                ChangeBrick(CBrickBase* brick, float delay);    // a change plug-in, or a fuse for style 0

    uint32_t            GetChangeToBrickStyle() const       { return m_ChangeToBrickStyle; }
    void                SetChangeToBrickStyle(uint32_t style) { m_ChangeToBrickStyle = style; }

private:
    CBrickStyleSheetChangeArea* GetChangeStyle() const;
    CBrickStyleSheet*   GetTargetStyle() const;             // null for none

    uint32_t            m_ChangeToBrickStyle;               // "Change To Brick Style"; 0: destroy instead
};

// Handed out by change-area bricks: counts down, then puts a brick of its
// style in its brick's place, keeping the name, the position and the other plug-ins.
class CBrickPlugInChangeSelfAfterDelay : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInChangeSelfAfterDelay)
public:
                        CBrickPlugInChangeSelfAfterDelay()  { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickPlugInChangeSelfAfterDelay() override { FreeProperties(); }

    static CBrickPlugInChangeSelfAfterDelay* Create(float delaySeconds, unsigned int styleIndex);
    // A brick of the style in the brick's place in the brick list; the old
    // brick is dead and its list deletes it after the pass. The new brick, or null.
    static CBrickBase*  ChangeBrick(CBrickBase* brick, unsigned int styleIndex);

    void                Update(CUpdateParams* params) override;
    void                DoSelfDestructiveBehavior(CSelfDestructiveParams* params) override;

    uint32_t            GetUpdatesUntilChange() const       { return m_UpdatesUntilChange; }
    uint32_t            GetChangeToBrickStyle() const       { return m_ChangeToBrickStyle; }

private:
    uint32_t            m_UpdatesUntilChange;               // "Updates Until Change"
    uint32_t            m_ChangeToBrickStyle;               // "Change To Brick Style"
};
