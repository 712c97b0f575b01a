#pragma once
// Shared helpers for the game component tests: a world-space scene built in code (a
// 1000×1000 screen seen by an orthographic camera of size 5, so 100 pixels a world unit),
// scripted touches given in world units, and small builders for items and characters.
#include <gtest/gtest.h>

#include <string>

#include "characters/QuillbyCharacters.h"
#include "interaction/DragAndDropTarvo.h"
#include "platform/Engine.h"
#include "platform/physics/Physics2D.h"

namespace pw {
class ScrollRect;
}

namespace gamekit {

using namespace pw;

// Engine reset, screen, main camera, and an empty preferences store in memory.
void resetWorld();
void frame(int n = 1);

Vec2 toScreen(Vec2 world);
void press(Vec2 world);
void moveTo(Vec2 world);
void release();

// A still item: a body with no gravity and a solid box, at a world position.
GameObject* item(const std::string& name, Vec2 pos, Vec2 size = {0.5f, 0.5f}, Transform* parent = nullptr);
// A collider with no body (a chair, a rack...).
GameObject* fixedBox(const std::string& name, const std::string& tag, Vec2 pos, Vec2 size = {0.5f, 0.5f});
// A controller with its item parent (made at the origin when none is given) and, optionally, a bar.
DragAndDropTarvo* controller(GameObject* itemParent = nullptr, ScrollRect* bar = nullptr);
// A placed character: root body and box, a second box on child 0, a face with a button.
QuillbyCharacters* character(const std::string& name, const std::string& tag, Vec2 pos, Vec3 scale = {1, 1, 1});

int logCount(const std::string& exact);
int warningCount();

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { resetWorld(); }
    void TearDown() override;
};

}  // namespace gamekit
