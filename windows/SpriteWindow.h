#pragma once
// A window showing one live sprite: the window tree updates and draws it, so
// a menu can show an animated object without a playfield. The window is as
// large as the sprite's bounds and places the sprite so they start at its
// origin. The sprite is owned; a sprite that marks itself dead stays and goes
// on being updated and drawn.

#include "windows/JWindow.h"

class CSprite;

class CSpriteWindow : public CJWindow {
public:
                            CSpriteWindow(CJWindow* parent, CSprite* sprite);     // titled "~SpriteWindow"
                            ~CSpriteWindow() override;  // the sprite with it

    void                    Update(float seconds) override;     // one fixed step of the sprite
    void                    Draw(COffsetClippedProxyFrame* frame) override;

    // The old sprite deleted; a new one is placed and the window sized to it.
    void                    SetSprite(CSprite* sprite);
    CSprite*                GetSprite() const           { return m_pSprite; }

private:
    CSprite*                m_pSprite;                  // owned; may be null
};
