#pragma once
// The level editor's selection as an object of its own: the bricks it names,
// in selection order. On the clipboard it carries complete bricks (class and
// every property, plug-in trees included), which it then owns; the editor
// builds one over its selection only to copy it, and empties it before it
// goes, as those bricks are the round's.

#include "foundation/Array.h"
#include "objects/Object.h"

class CBrickBase;

class CSelectedBricks : public CObject {
    DECLARE_CLASS_INFO(CSelectedBricks)
public:
                            CSelectedBricks()           { InitProperties(); }
                            ~CSelectedBricks() override { FreeProperties(); }   // the bricks still named are freed

    uint32_t                GetNumBricks() const        { return m_pSelectedBrickArray.GetCount(); }
    CBrickBase*             GetBrick(uint32_t i) const  { return m_pSelectedBrickArray[i]; }
    void                    AddBrick(CBrickBase* brick) { m_pSelectedBrickArray.Add(brick); }
    void                    ForgetBricks()              { m_pSelectedBrickArray.RemoveAll(); }  // none freed

    CArrayPOD<CBrickBase*>  m_pSelectedBrickArray;      // "Bricks"
};
