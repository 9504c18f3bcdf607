/*
 * Owns one sprite and makes it a window's content. SetSprite deletes the previous sprite, moves
 * the new one so its bounds begin at the window origin, and sizes the window to those bounds.
 * Update steps the sprite and Draw paints it.
 */
#include "windows/SpriteWindow.h"

#include "drawing/ProxyFrame.h"
#include "framework/Sprite.h"

CSpriteWindow::CSpriteWindow(CJWindow* parent, CSprite* sprite)
    : CJWindow(parent, "~SpriteWindow"), m_pSprite(nullptr) {
    SetSprite(sprite);
}

CSpriteWindow::~CSpriteWindow() {
    delete m_pSprite;
}

void CSpriteWindow::SetSprite(CSprite* sprite) {
    delete m_pSprite;
    m_pSprite = sprite;
    if (!sprite)
        return;
    CRect bounds;
    sprite->GetBoundingRect(&bounds);
    // For example, bounds from (10,20) to (50,60) give the sprite position (-10,-20) and a 40 by
    // 40 window.
    sprite->SetPosition(float(-bounds.left), float(-bounds.top));
    SetSize(bounds.right - bounds.left, bounds.bottom - bounds.top);
}

void CSpriteWindow::Update(float seconds) {
    if (m_pSprite)
        m_pSprite->Update();
    CJWindow::Update(seconds);                          // a close asked for is carried out
}

void CSpriteWindow::Draw(COffsetClippedProxyFrame* frame) {
    if (m_pSprite)
        m_pSprite->Draw(frame);
}
