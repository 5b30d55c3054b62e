/*
 * Checks what the 2D front end sends to a recording driver, whose log holds one text line per
 * call. It covers the state replayed when a graphics object is made current, how origin, handle
 * and matrix reach the primitives, and how the front end behaves with no graphics open. The
 * fixture installs the recorder, opens a 640 x 480 graphics object and clears the log, so each
 * test sees only its own calls. TearDown closes the graphics and removes the driver so the next
 * test starts with none.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/font.h"
#include "recording_driver.h"

namespace {

class Draw2DStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_shared<TRecordingDriver>();
    SetGraphicsDriver(driver, 0);
    ASSERT_TRUE(OpenGraphics(640, 480, 0, 0));
    driver->Clear();
  }
  void TearDown() override {
    CloseGraphics(PrimaryGraphics());
    SetGraphicsDriver(nullptr, 0);
  }
  std::shared_ptr<TRecordingDriver> driver;
};

}  // namespace

// The first time a graphics object is made current, the whole draw state is pushed, then Cls and
// Flip run twice, once for each buffer. Making it current again pushes the state only, so the log
// ends at the viewport.
TEST(Draw2DState, FirstMakeCurrentClearsBothBuffersThenValidatesOnly) {
  auto driver = std::make_shared<TRecordingDriver>();
  SetGraphicsDriver(driver, 0);
  auto g = std::dynamic_pointer_cast<TDraw2DGraphics>(OpenGraphics(320, 200, 0, 0));
  ASSERT_TRUE(g);
  const std::vector<std::string> first = {"CreateGraphics 320 200 0 0 0",
                                          "SetGraphics 1",
                                          "SetBlend 1",
                                          "SetColor 255 255 255",
                                          "SetAlpha 1",
                                          "SetClsColor 0 0 0",
                                          "SetLineWidth 1",
                                          "SetTransform 1 -0 0 1",
                                          "SetViewport 0 0 320 200",
                                          "Cls",
                                          "Flip 0",
                                          "Cls",
                                          "Flip 0"};
  EXPECT_EQ(driver->log, first);
  ASSERT_TRUE(g->image_font);
  EXPECT_EQ(g->image_font, DefaultFont()) << "every new state starts with the built-in font";
  driver->Clear();
  SetCurrentGraphics(nullptr);
  SetCurrentGraphics(g);
  EXPECT_EQ(driver->log.back(), "SetViewport 0 0 320 200") << "no second clear";
  CloseGraphics(g);
  SetGraphicsDriver(nullptr, 0);
}

// With origin (10, 20) and handle (3, 4), corners are passed relative to the handle and the
// position has the origin added. For the rect, 0 - 3 = -3 and 30 - 3 = 27, at 100 + 10 and 200 +
// 20. Plot gets the origin but no handle. The first number in the DrawPoly line is the count of
// coordinates, 6.
TEST_F(Draw2DStateTest, PrimitivesReceiveHandleOriginAndLocalCorners) {
  SetDrawOrigin(10, 20);
  SetDrawHandle(3, 4);
  DrawRect(100, 200, 30, 40);
  DrawOval(1, 2, 5, 6);
  Plot(1, 2);
  DrawPoly({0, 0, 1, 0, 1, 1});
  const std::vector<std::string> expected = {"DrawRect -3 -4 27 36 110 220",
                                             "DrawOval -3 -4 2 2 11 22", "Plot 11 22",
                                             "DrawPoly 6 -3 -4 10 20"};
  EXPECT_EQ(driver->log, expected);
}

// The line's end is sent relative to the start, less the handle: 20 - 10 - 1 = 9 and 30 - 10 - 1 =
// 19. With last-pixel on, that end goes through the matrix to one extra Plot. With it off, only
// the line is drawn.
TEST_F(Draw2DStateTest, LineLastPixelFollowsMatrixAndHandle) {
  SetTransform(0, 2, 3);
  SetDrawHandle(1, 1);
  driver->Clear();
  DrawLine(10, 10, 20, 30, 1);
  ASSERT_EQ(driver->log.size(), 2u);
  EXPECT_EQ(driver->log[0], "DrawLine -1 -1 9 19 10 10");
  // B = 9, D = 19: (9*2 + 10, 19*3 + 10)
  EXPECT_EQ(driver->log[1], "Plot 28 67");
  driver->Clear();
  DrawLine(10, 10, 20, 30, 0);
  EXPECT_EQ(driver->log.size(), 1u);
}

// With rotation 90 and scale (2, 1): ix = cos x sx = 0, iy = -sin x sy = -1, jx = sin x sx = 2 and
// jy = 0. Resetting the rotation alone keeps the x scale, so ix becomes 2.
TEST_F(Draw2DStateTest, MatrixScalesInLocalAxesThenTurnsClockwise) {
  SetTransform(90, 2, 1);
  const TTransform2D& m = CollisionTransform();
  EXPECT_NEAR(m.ix, 0, 1e-6);
  EXPECT_FLOAT_EQ(m.iy, -1);
  EXPECT_FLOAT_EQ(m.jx, 2);
  EXPECT_NEAR(m.jy, 0, 1e-6);
  EXPECT_EQ(driver->log.size(), 1u) << "SetTransform updates the matrix once";
  SetDrawRotation(0);
  EXPECT_FLOAT_EQ(CollisionTransform().ix, 2);
  EXPECT_EQ(GetDrawRotation(), 0.0f);
}

// With no driver, drawing calls send nothing and GrabPixmap returns null. Colour, scale and the
// collision matrix are still stored, and GraphicsWidth reads 0.
TEST(Draw2DState, FrontEndWithoutGraphicsKeepsStateAndCollisionTransform) {
  SetGraphicsDriver(nullptr, 0);
  ASSERT_FALSE(TDraw2DGraphics::Current());
  SetColor(1, 2, 3);
  DrawRect(0, 0, 10, 10);
  DrawLine(0, 0, 5, 5, 1);
  EXPECT_EQ(GrabPixmap(0, 0, 1, 1), nullptr);
  SetDrawScale(3, 1);
  EXPECT_FLOAT_EQ(CollisionTransform().ix, 3);
  SetDrawScale(1, 1);
  int r, g, b;
  GetColor(r, g, b);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(GraphicsWidth(), 0);
}
