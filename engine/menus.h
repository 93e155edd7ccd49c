#pragma once
// Menus: touch-driven buttons and the layer that lays them out and drives them.
#include "engine/menus/Menu.h"
#include "engine/menus/MenuItem.h"
#include "engine/menus/MenuItemImage.h"
#include "engine/menus/MenuItemSprite.h"
#include "engine/menus/MenuItemToggle.h"
