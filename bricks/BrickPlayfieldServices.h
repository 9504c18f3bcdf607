#pragma once
// The bricks layer's answers to the playfield: its brick layer, its bricks,
// script references and the name cache. Installed at start-up.

class CBrickLayer;

void InstallBrickPlayfieldServices();               // idempotent
void SetBrickLayerForPlayfield(CBrickLayer* layer);  // what the playfield finds as "Brick Layer"
