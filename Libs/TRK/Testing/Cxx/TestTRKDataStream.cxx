// Locator transform, quaternion axes, registration of tracker vectors,
// accessors, and the matrix state.
#include "vtkTRKDataStream.h"
#include "vtkTRKMatrixState.h"
#include "vtkTRKTestUtilities.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace
{
// Opens the protected helpers and fields of the stream to the tests.
class vtkTRKOpenStream : public vtkTRKDataStream
{
public:
  // vtkNew obtains its object through New, so the subclass needs its own; without it the base's
  // New would be found, and that makes a base object.
  static vtkTRKOpenStream* New();
  vtkTypeMacro(vtkTRKOpenStream, vtkTRKDataStream);
  using vtkTRKDataStream::ApplyTransform;
  using vtkTRKDataStream::QuaternionToXYZ;
  // These read the protected fields directly, so the checks on the setters do not depend on any
  // getter of the base class.
  float GetMultiFactorValue() const { return this->MultiFactor; }
  int GetSpeedValue() const { return this->Speed; }
  int GetTrackingValue() const { return this->Tracking; }
};
vtkStandardNewMacro(vtkTRKOpenStream);

using Rows = std::array<double, 16>;

void SetRows(vtkMatrix4x4* m, const Rows& rows)
{
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      // The table is row by row, so row 1, column 3 is entry 7. This writes into the matrix it is
      // given, which may be the stream's own.
      m->SetElement(r, c, rows[4 * r + c]);
    }
  }
}

struct LocatorCase
{
  const char* Name;
  Rows Locator;  // columns: P, N, T, and row 3 / column 3 that must not matter
  Rows Expected; // the locator transform's matrix
};

// The expected columns follow from P, N and T. Column 1 is the unit normal reversed, column 2 is
// the unit cross product of N and T, column 0 is column 1 cross column 2, and column 3 is P plus
// 50 times column 1. For the second case N = (0, 0, -2) gives column 1 = (0, 0, 1) and z = 30 + 50
// = 80. In the fourth, T = (0, 1, 1) is straightened to (0, 0, 1). A zero normal leaves the three
// axes zero and the offset equal to P.
const LocatorCase LocatorCases[] = {
  { "identity", //
    { 1, 0, 0, 0, /**/ 0, 1, 0, 0, /**/ 0, 0, 1, 0, /**/ 0, 0, 0, 1 },
    { 0, 0, 1, 1, /**/ 0, -1, 0, -50, /**/ 1, 0, 0, 0, /**/ 0, 0, 0, 1 } },
  { "tip at (10, 20, 30), normal (0, 0, -2)",
    { 10, 0, 0, 0, /**/ 20, 0, 1, 0, /**/ 30, -2, 0, 0, /**/ 0, 0, 0, 1 },
    { 0, 0, 1, 10, /**/ 1, 0, 0, 20, /**/ 0, 1, 0, 80, /**/ 0, 0, 0, 1 } },
  { "row 3 and column 3 ignored",
    { 10, 0, 0, 7, /**/ 20, 0, 1, -8, /**/ 30, -2, 0, 9, /**/ 4, 5, 6, 0 },
    { 0, 0, 1, 10, /**/ 1, 0, 0, 20, /**/ 0, 1, 0, 80, /**/ 0, 0, 0, 1 } },
  { "transverse not perpendicular, normal not unit",
    { 0, 0, 0, 0, /**/ 0, 3, 1, 0, /**/ 0, 0, 1, 0, /**/ 0, 0, 0, 1 },
    { 0, 0, 1, 0, /**/ 0, -1, 0, -50, /**/ 1, 0, 0, 0, /**/ 0, 0, 0, 1 } },
  { "zero normal collapses onto the tip",
    { 5, 0, 0, 0, /**/ 6, 0, 0, 0, /**/ 7, 0, 1, 0, /**/ 0, 0, 0, 1 },
    { 0, 0, 0, 5, /**/ 0, 0, 0, 6, /**/ 0, 0, 0, 7, /**/ 0, 0, 0, 1 } },
};
}

TEST(TRKDataStream, LocatorTransformTable)
{
  for (const LocatorCase& tc : LocatorCases)
  {
    SCOPED_TRACE(tc.Name);
    vtkNew<vtkTRKDataStream> stream;
    // Fetched before the pose is written, so that the comparison below can show that a pointer a
    // caller has kept stays valid.
    vtkTransform* transform = stream->GetLocatorNormalTransform();
    SetRows(stream->GetLocatorMatrix(), tc.Locator);
    // Has to follow the write to the locator matrix, since the transform is worked out from it in
    // this call.
    stream->SetLocatorTransforms();
    // The transform object stays; only its content is replaced.
    ASSERT_EQ(transform, stream->GetLocatorNormalTransform());
    vtkMatrix4x4* m = transform->GetMatrix();
    for (int r = 0; r < 4; ++r)
    {
      for (int c = 0; c < 4; ++c)
      {
        EXPECT_NEAR(m->GetElement(r, c), tc.Expected[4 * r + c], 1e-6) << "row " << r << " col " << c;
      }
    }
  }
}

TEST(TRKDataStream, LocatorModelLandsOnTheTip)
{
  vtkNew<vtkTRKDataStream> stream;
  SetRows(stream->GetLocatorMatrix(), LocatorCases[1].Locator);
  stream->SetLocatorTransforms();
  // The two ends of the needle in the model's own coordinates. With the second case's matrix, y =
  // -50 gives z = -50 + 80 = 30, the tip itself, and y = 50 gives z = 50 + 80 = 130, so the shaft
  // extends 100 away from the tip against the normal.
  double sphere[3] = { 0, -50, 0 }, shaftEnd[3] = { 0, 50, 0 }, out[3];
  stream->GetLocatorNormalTransform()->TransformPoint(sphere, out);
  EXPECT_NEAR(out[0], 10, 1e-9);
  EXPECT_NEAR(out[1], 20, 1e-9);
  EXPECT_NEAR(out[2], 30, 1e-9);
  stream->GetLocatorNormalTransform()->TransformPoint(shaftEnd, out);
  EXPECT_NEAR(out[0], 10, 1e-9);
  EXPECT_NEAR(out[1], 20, 1e-9);
  EXPECT_NEAR(out[2], 130, 1e-9);

  // With a zero normal every point lands on the tip.
  SetRows(stream->GetLocatorMatrix(), LocatorCases[4].Locator);
  stream->SetLocatorTransforms();
  // The coordinates do not matter here: the three axes of the matrix are zero, so only the offset
  // (5, 6, 7) is left.
  double anywhere[3] = { 12, -3, 40 };
  stream->GetLocatorNormalTransform()->TransformPoint(anywhere, out);
  EXPECT_NEAR(out[0], 5, 1e-9);
  EXPECT_NEAR(out[1], 6, 1e-9);
  EXPECT_NEAR(out[2], 7, 1e-9);
}

TEST(TRKDataStream, LocatorTransformWorksInSinglePrecision)
{
  vtkNew<vtkTRKDataStream> stream;
  // The normal is along Y, so the shift of 50 changes only the y of the tip. The x and z offsets
  // come through with no arithmetic that could alter them, which is why those two are compared
  // exactly.
  SetRows(stream->GetLocatorMatrix(), { 0.1, 0, 0, 0, /**/ 0.2, 1, 0, 0, /**/ 0.3, 0, 1, 0, /**/ 0, 0, 0, 1 });
  stream->SetLocatorTransforms();
  vtkMatrix4x4* m = stream->GetLocatorNormalTransform()->GetMatrix();
  // The tip went through float: 0.1 comes back as the float nearest to it.
  EXPECT_EQ(m->GetElement(0, 3), static_cast<double>(0.1f));
  // Makes sure the check above means something: a calculation kept in double throughout would
  // return 0.1 itself.
  EXPECT_NE(m->GetElement(0, 3), 0.1);
  EXPECT_EQ(m->GetElement(2, 3), static_cast<double>(0.3f));
}

TEST(TRKDataStream, QuaternionToXYZ)
{
  // Z and X are where the rotation takes the unit Z and X axes.
  struct Case
  {
    std::array<float, 4> Q; // x, y, z, w
    std::array<float, 3> Z, X;
  };
  // Sine and cosine of 45 degrees. A quaternion holds half the angle, so a turn of 90 degrees
  // about Z is (0, 0, h, h), and one of 180 degrees about X is (1, 0, 0, 0).
  const float h = 0.70710678f;
  const Case cases[] = {
    { { 0, 0, 0, 1 }, { 0, 0, 1 }, { 1, 0, 0 } },
    { { 0, 0, h, h }, { 0, 0, 1 }, { 0, 1, 0 } },  // 90 degrees about Z
    { { 1, 0, 0, 0 }, { 0, 0, -1 }, { 1, 0, 0 } }, // 180 degrees about X
    { { 0, h, 0, h }, { 1, 0, 0 }, { 0, 0, -1 } }, // 90 degrees about Y
    { { 0, 0, 0, 2 }, { 0, 0, 1 }, { 1, 0, 0 } },  // not normalised: w alone is no rotation
  };
  vtkNew<vtkTRKOpenStream> stream;
  for (const Case& tc : cases)
  {
    SCOPED_TRACE(testing::Message() << tc.Q[0] << " " << tc.Q[1] << " " << tc.Q[2] << " " << tc.Q[3]);
    float q[4] = { tc.Q[0], tc.Q[1], tc.Q[2], tc.Q[3] };
    // Filled with a value that no case expects, so an element left unwritten shows up as a
    // failure.
    float z[3] = { 9, 9, 9 }, x[3] = { 9, 9, 9 };
    stream->QuaternionToXYZ(q, z, x);
    for (int i = 0; i < 3; ++i)
    {
      EXPECT_NEAR(z[i], tc.Z[i], 1e-6) << "z " << i;
      EXPECT_NEAR(x[i], tc.X[i], 1e-6) << "x " << i;
    }
  }
}

TEST(TRKDataStream, ApplyTransform)
{
  vtkNew<vtkTRKOpenStream> stream;
  // ApplyTransform works in place on all three vectors. The translation below therefore starts
  // from these values, which the call without a matrix must have left alone.
  float p[3] = { 1, 2, 3 }, n[3] = { 0, 0, 1 }, t[3] = { 1, 0, 0 };

  // No registration matrix yet: the vectors stay as they are.
  stream->ApplyTransform(p, n, t);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 3);
  EXPECT_EQ(n[2], 1);
  EXPECT_EQ(t[0], 1);

  // A translation moves the point only.
  vtkNew<vtkMatrix4x4> shift;
  // A new vtkMatrix4x4 is the identity, so these two elements make a pure shift of (10, -5, 0):
  // the point (1, 2, 3) goes to (11, -3, 3).
  shift->SetElement(0, 3, 10);
  shift->SetElement(1, 3, -5);
  stream->SetRegMatrix(shift);
  stream->ApplyTransform(p, n, t);
  EXPECT_FLOAT_EQ(p[0], 11);
  EXPECT_FLOAT_EQ(p[1], -3);
  EXPECT_FLOAT_EQ(p[2], 3);
  EXPECT_FLOAT_EQ(n[0], 0);
  EXPECT_FLOAT_EQ(n[1], 0);
  EXPECT_FLOAT_EQ(n[2], 1);
  EXPECT_FLOAT_EQ(t[0], 1);
  EXPECT_FLOAT_EQ(t[1], 0);
  EXPECT_FLOAT_EQ(t[2], 0);

  // A rotation of 90 degrees about Z with a shift turns the directions too.
  vtkNew<vtkMatrix4x4> turn;
  SetRows(turn, { 0, -1, 0, 1, /**/ 1, 0, 0, 2, /**/ 0, 0, 1, 3, /**/ 0, 0, 0, 1 });
  stream->SetRegMatrix(turn);
  // Fresh vectors, as the earlier ones have been shifted. The point (1, 0, 0) turns to (0, 1, 0)
  // and is then shifted by (1, 2, 3) to (1, 3, 3). The direction (1, 1, 0) becomes (-1, 1, 0):
  // turned, not shifted, and not scaled to unit length.
  float q[3] = { 1, 0, 0 }, m[3] = { 0, 1, 0 }, s[3] = { 1, 1, 0 };
  stream->ApplyTransform(q, m, s);
  EXPECT_FLOAT_EQ(q[0], 1);
  EXPECT_FLOAT_EQ(q[1], 3);
  EXPECT_FLOAT_EQ(q[2], 3);
  EXPECT_FLOAT_EQ(m[0], -1);
  EXPECT_FLOAT_EQ(m[1], 0);
  EXPECT_FLOAT_EQ(s[0], -1);
  EXPECT_FLOAT_EQ(s[1], 1);
}

TEST(TRKDataStream, SettersMarkModifiedOnlyOnChange)
{
  vtkNew<vtkTRKOpenStream> stream;
  EXPECT_EQ(stream->GetSpeedValue(), 0);
  EXPECT_EQ(stream->GetTrackingValue(), 0);
  EXPECT_EQ(stream->GetRegMatrix(), nullptr);

  // Each entry drives one setter with the same integers. The third adds a half, so that the float
  // field is tested with a value an integer field could not hold.
  const std::vector<std::function<void(vtkTRKDataStream*, int)>> setters = {
    [](vtkTRKDataStream* s, int v) { s->SetSpeed(v); },
    [](vtkTRKDataStream* s, int v) { s->SetTracking(v); },
    [](vtkTRKDataStream* s, int v) { s->SetMultiFactor(v + 0.5f); },
  };
  for (size_t i = 0; i < setters.size(); ++i)
  {
    SCOPED_TRACE(i);
    setters[i](stream, 7);
    // Read after the first change, so the second call with 7 must leave the time as it is and the
    // call with 8 must raise it.
    const vtkMTimeType afterChange = stream->GetMTime();
    setters[i](stream, 7);
    EXPECT_EQ(stream->GetMTime(), afterChange);
    setters[i](stream, 8);
    EXPECT_GT(stream->GetMTime(), afterChange);
  }
  EXPECT_EQ(stream->GetSpeedValue(), 8);
  EXPECT_EQ(stream->GetTrackingValue(), 8);
  EXPECT_EQ(stream->GetMultiFactorValue(), 8.5f);

  // Values that round to the same float are the same value.
  const vtkMTimeType before = stream->GetMTime();
  // Neighbouring floats near 8.5 are about 1e-6 apart, so the added 1e-9 is lost in the conversion
  // and the setter gets 8.5 again.
  stream->SetMultiFactor(static_cast<float>(8.5 + 1e-9));
  EXPECT_EQ(stream->GetMTime(), before);
}

TEST(TRKDataStream, RegMatrixIsACountedReference)
{
  vtkNew<vtkMatrix4x4> first, second;
  {
    vtkNew<vtkTRKDataStream> stream;
    stream->SetRegMatrix(first);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    const vtkMTimeType t = stream->GetMTime();
    stream->SetRegMatrix(first);
    EXPECT_EQ(stream->GetMTime(), t);
    // A repeated set that took another reference would show 3 here and keep the matrix alive after
    // the stream has gone.
    EXPECT_EQ(first->GetReferenceCount(), 2);

    stream->SetRegMatrix(second);
    EXPECT_GT(stream->GetMTime(), t);
    // Replacing the matrix gives up the old reference, which leaves the one held by the test.
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(second->GetReferenceCount(), 2);
    EXPECT_EQ(stream->GetRegMatrix(), second.GetPointer());
  }
  // The stream let go of its reference when it went.
  EXPECT_EQ(second->GetReferenceCount(), 1);
}

TEST(TRKDataStream, AccessorsWriteDebugLines)
{
  vtkTRKCaptureOutput capture;
  vtkNew<vtkTRKDataStream> stream;
  // Done with debugging off, to show that nothing is written then. The later value 5 differs from
  // this 3.
  stream->SetSpeed(3);
  EXPECT_TRUE(capture.Texts().empty());
  stream->DebugOn();
  stream->SetSpeed(5);
  // Called for its debug line; the result is not needed.
  stream->GetLocatorMatrix();
  ASSERT_EQ(capture.Texts().size(), 2u);
  EXPECT_EQ(capture.Texts()[0].rfind("Debug: In Libs/TRK/vtkTRKDataStream.h, line ", 0), 0u)
    << capture.Texts()[0];
  EXPECT_NE(capture.Texts()[0].find("setting Speed to 5"), std::string::npos);
  EXPECT_NE(capture.Texts()[1].find("returning LocatorMatrix address "), std::string::npos);
}

TEST(TRKDataStream, NewAsksTheObjectFactory)
{
  vtkNew<vtkTRKDataStream> stream;
  EXPECT_STREQ(stream->GetClassName(), "vtkTRKDataStream");
  EXPECT_TRUE(stream->IsA("vtkObject"));
  EXPECT_STREQ(vtkTRKDataStream::RevisionText, "$Revision: 1.0 $");
  // NewInstance hands its reference to the caller. Take adopts it without adding another, whereas
  // a plain assignment would leave one too many and leak the object.
  vtkSmartPointer<vtkTRKDataStream> other = vtkSmartPointer<vtkTRKDataStream>::Take(stream->NewInstance());
  EXPECT_STREQ(other->GetClassName(), "vtkTRKDataStream");
  // Identity pose and identity transform until someone writes a pose.
  vtkNew<vtkMatrix4x4> identity;
  for (int i = 0; i < 16; ++i)
  {
    // The 16 elements are compared exactly, as nothing has been calculated yet.
    EXPECT_EQ(stream->GetLocatorMatrix()->GetData()[i], identity->GetData()[i]);
    EXPECT_EQ(stream->GetLocatorNormalTransform()->GetMatrix()->GetData()[i], identity->GetData()[i]);
  }
}

TEST(TRKMatrixState, HoldsACountedMatrix)
{
  vtkNew<vtkTRKMatrixState> state;
  vtkMatrix4x4* initial = state->GetMatrix();
  ASSERT_NE(initial, nullptr);
  EXPECT_TRUE(initial->IsIdentity());
  state->Init();

  vtkNew<vtkMatrix4x4> pose;
  const vtkMTimeType t = state->GetMTime();
  // Setting the matrix already held must not count as a change.
  state->SetMatrix(state->GetMatrix());
  EXPECT_EQ(state->GetMTime(), t);
  // From here the state holds pose instead, so the pointer in initial is not used again.
  state->SetMatrix(pose);
  EXPECT_GT(state->GetMTime(), t);
  EXPECT_EQ(state->GetMatrix(), pose.GetPointer());
  EXPECT_EQ(pose->GetReferenceCount(), 2);
  // Null is a legal value: it releases pose, whose count drops from 2 to the test's own reference.
  state->SetMatrix(nullptr);
  EXPECT_EQ(state->GetMatrix(), nullptr);
  EXPECT_EQ(pose->GetReferenceCount(), 1);
  EXPECT_STREQ(vtkTRKMatrixState::RevisionText, "$Revision: 1.0 $");
}
