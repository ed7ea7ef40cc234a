// Degree tables and the 3-D camera.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/Camera3D.h"
#include "graphics/DegreeTables.h"

namespace {

class DegreeTest : public testing::Test {
protected:
    // SinDeg and TanDeg read tables, which must be filled before the first lookup.
    void SetUp() override { InitDegreeTables(); }
};

// The sine table covers 180 degrees and repeats, so the second half of the circle is positive too:
// 270 reads entry 90 and gives 1, not -1.
TEST_F(DegreeTest, SineHalfWave)
{
    EXPECT_EQ(SinDeg(0), 0.0);
    EXPECT_EQ(SinDeg(90), 1.0);
    EXPECT_EQ(SinDeg(270), 1.0);
    EXPECT_EQ(SinDeg(360), 0.0);
    EXPECT_DOUBLE_EQ(SinDeg(30), std::sin(30.0 * M_PI / 180.0));
    for (int d = 0; d < 720; ++d) {
        EXPECT_GE(SinDeg(d), 0.0);
        // Exact equality is right here, since both angles must land on the same table entry.
        EXPECT_EQ(SinDeg(d), SinDeg(d + 180));
    }
}

TEST_F(DegreeTest, NegativeAndWrappedAnglesStayInTheTable)
{
    // The extremes catch an index that goes negative: a plain remainder of -30 by 180 is -30, and
    // the table needs 150. INT32_MIN also has no positive counterpart to negate into.
    for (int d : {-1, -179, -180, -181, -100000, INT32_MIN, INT32_MAX, 179, 180, 1000000}) {
        const double s = SinDeg(d);
        EXPECT_GE(s, 0.0) << d;
        EXPECT_LE(s, 1.0) << d;
        EXPECT_TRUE(std::isfinite(TanDeg(d == 90 ? 0 : d)));
    }
    EXPECT_EQ(SinDeg(-90), SinDeg(90));
    EXPECT_EQ(SinDeg(-30), SinDeg(150));
}

TEST_F(DegreeTest, Tangent)
{
    EXPECT_EQ(TanDeg(0), 0.0);
    EXPECT_NEAR(TanDeg(45), 1.0, 1e-15);
    EXPECT_NEAR(TanDeg(135), -1.0, 1e-15);
    EXPECT_EQ(TanDeg(225), TanDeg(45));
    // Pi / 2 has no exact double, so the tangent at 90 is a huge finite number rather than
    // infinity.
    EXPECT_GT(std::fabs(TanDeg(90)), 1e15);
}

TEST(Camera3D, SphereAndAngles)
{
    C3DCamera camera;
    CameraPoint p{};
    // With these angles the whole radius falls on x, and the cosine's tiny remainder must vanish
    // in the whole-number coordinates.
    camera.SphereToPoint(100.0, 0.0, M_PI / 2, 0.0, &p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 0);
    camera.SphereToPoint(100.0, 0.0, 0.0, M_PI / 2, &p);
    EXPECT_EQ(p.y, 100);
    CameraAngles a{7.0, 0.0, 0.0};
    // The angles are summed in pairs, 1.0 + 0.5 and 2.0 + 0.25. The first angle is left as it was,
    // hence the marker 7.0.
    camera.AddAngles(&a, 0.0, 0.0, 1.0, 2.0, 0.5, 0.25);
    EXPECT_EQ(a.angle0, 7.0);
    EXPECT_EQ(a.angle1, 1.5);
    EXPECT_EQ(a.angle2, 2.25);
}

TEST(Camera3D, ProjectsThroughTheView)
{
    C3DCamera camera;
    // From straight ahead (angles 0) the camera sits at z = d; a point at
    // the origin is d in front of it and lands on the centre.
    CameraPoint p{0, 0, 0, 99, 99, 0.0};
    camera.ProjectPoint(500.0, 0.0, 0.0, 0.0, &p);
    EXPECT_EQ(p.screenX, 0);
    EXPECT_EQ(p.screenY, 0);
    EXPECT_DOUBLE_EQ(p.depth, 500.0 / 500.0);
    CameraPoint q{100, 0, 0, 0, 0, 0.0};
    camera.ProjectPoint(500.0, 0.0, 0.0, 0.0, &q);
    // Without rotation and at distance 500 the scale is 1, and x comes out mirrored.
    EXPECT_EQ(q.screenX, -100);
    // A point at the camera projects without a division fault.
    CameraPoint at{0, 0, 500, 0, 0, 0.0};
    camera.ProjectPoint(500.0, 0.0, 0.0, 0.0, &at);
    EXPECT_EQ(at.screenX, 0);
    // With distance 0 nothing is compared; the call just has to return.
    camera.ProjectPoint(0.0, 0.0, 0.0, 0.0, &at);
}

}  // namespace
