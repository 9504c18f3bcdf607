#pragma once
// The bricks' outlines as the level editor shows them (each brick's grid
// polygon, and a selected brick's bold outline and collision polygon), kept
// brick by brick as drawn lines so a frame draws them without the rasterizer.
// Each brick's lines are kept with what they were drawn from: the brick and its
// sprite, the sprite's place, the selection, the points of both polygons and
// the size of the frame. The lines are drawn again whenever any of it changed
// (the brick moved, was reshaped, selected or let go, the view's size
// changed); a brick new to the layer is drawn and kept, and a brick no frame
// drew since the last sweep is forgotten. The kept lines are drawn where the
// brick's own drawing would have drawn them, between its sprite and the next,
// so the picture is the one drawing them every frame would give. Surfaces the
// kept lines cannot be drawn onto get the outlines drawn as they are.

#include <cstdint>

#include "bricks/BrickBase.h"
#include "drawing/KeptLines.h"
#include "foundation/Array.h"
#include "foundation/Point.h"

class CPolygon2D;
class CSprite;

class CBrickOutlineLayer final : public CBrickOutlineKeeper {
public:
                            CBrickOutlineLayer();
                            ~CBrickOutlineLayer();

    void                    DrawOutlines(CBrickBase* brick, CBrickBaseEditorDrawParams* params) override;
    void                    Sweep();                    // bricks not drawn since the last sweep forgotten
    uint32_t                GetNumKeptBricks() const;   // bricks whose lines are kept
    uint32_t                GetNumRedrawn() const       { return m_Redrawn; }  // bricks drawn into the layer so far

private:
    struct CKeptBrick;

                            CBrickOutlineLayer(const CBrickOutlineLayer&) = delete;
    CBrickOutlineLayer&     operator=(const CBrickOutlineLayer&) = delete;

    CKeptBrick*             Find(const CBrickBase* brick);  // a new one when none
    static bool             IsCurrent(const CKeptBrick& kept, CBrickBase* brick, const CBrickBaseEditorDrawParams& params);
    void                    Keep(CKeptBrick* kept, CBrickBase* brick, CBrickBaseEditorDrawParams* params);

    CArrayPOD<CKeptBrick*>  m_Bricks;                   // owned; in the order they were last drawn
    uint32_t                m_Cursor;                   // where the next brick drawn is looked for first
    uint32_t                m_Pass;                     // counts sweeps
    uint32_t                m_DrawnInPass;              // bricks drawn since the last sweep
    uint32_t                m_Redrawn;
};
