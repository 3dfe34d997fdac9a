// Landmark registration: the fits, the three checks with their reports, and
// the guarded misuse of the point sets.
#include "vtkTRKPat2ImgRegistration.h"
#include "vtkTRKTestUtilities.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>

#include <gtest/gtest.h>

#include <vtkVersionMacros.h>

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <new>
#include <sstream>

namespace
{
// Checks a landmark registration end to end: pairs of target and source points go in through
// SetNumberOfPoints and AddPoint, DoRegistration returns 0 or 1, and the resulting matrix and the
// error texts are compared with expected ones. This subclass exposes the two protected point sets,
// so tests can unbalance them or see whether a refused call touched them. Failure cases sit in one
// table that runs with an error observer attached and again with warnings switched off. Reports
// are caught by an event recorder or a capturing output window, whichever the test expects VTK to
// use.
class vtkTRKOpenRegistration : public vtkTRKPat2ImgRegistration
{
public:
  static vtkTRKOpenRegistration* New();
  vtkTypeMacro(vtkTRKOpenRegistration, vtkTRKPat2ImgRegistration);
  vtkPoints* Target() { return this->TargetLandmarks; }
  vtkPoints* Source() { return this->SourceLandmarks; }
};
vtkStandardNewMacro(vtkTRKOpenRegistration);

/**
 * Makes vtkPoints::New throw std::bad_alloc, as VTK's arrays do when memory
 * runs out, from the n-th point set made while it is registered.
 */
class vtkTRKFailingPointsFactory
{
public:
  // Sets the countdown before registering, so that no vtkPoints::New can meet the factory with an
  // old count. With failAt 2 the first creation lowers it to 1 and is passed on, and the second
  // reaches 0 and throws.
  explicit vtkTRKFailingPointsFactory(int failAt)
  {
    Remaining = failAt;
    vtkObjectFactory::RegisterFactory(this->Instance);
  }
  // Runs during stack unwinding too, so vtkPoints can be created normally again once the object
  // leaves its scope, even if the exception passes through.
  ~vtkTRKFailingPointsFactory() { vtkObjectFactory::UnRegisterFactory(this->Instance); }

private:
  class Factory : public vtkObjectFactory
  {
  public:
    static Factory* New() { VTK_STANDARD_NEW_BODY(Factory); }
    vtkTypeMacro(Factory, vtkObjectFactory);
    const char* GetVTKSourceVersion() override { return VTK_SOURCE_VERSION; }
    const char* GetDescription() override { return "points that cannot be allocated"; }

  protected:
    Factory()
    {
      // The flag 1 enables the override from the start. The function has to be a lambda without
      // captures because VTK stores a plain function pointer.
      this->RegisterOverride("vtkPoints", "vtkPoints", "fails", 1, [] () -> vtkObject* {
        if (--Remaining == 0)
        {
          throw std::bad_alloc();
        }
        return nullptr; // the next factory, or the class itself, makes it
      });
    }
  };
  // Static because the captureless creation function has no object to read it from. All instances
  // therefore share one count, and only one should be alive at a time.
  static int Remaining;
  vtkNew<Factory> Instance;
};
int vtkTRKFailingPointsFactory::Remaining = 0;

using Point = std::array<float, 3>;
// The points span all three dimensions, which leaves no rotation free, and the axis points lie at
// different distances (10, 20, 30), so a swap of axes cannot pass as a fit.
const Point Sources[] = { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 20, 0 }, { 0, 0, 30 }, { 5, 7, 9 } };

// Derives each target from its source, so the matrix the fit should find is toTarget itself. The
// count is set first because AddPoint needs existing point sets.
void Fill(vtkTRKPat2ImgRegistration* reg, const std::function<Point(const Point&)>& toTarget)
{
  const int n = static_cast<int>(std::size(Sources));
  reg->SetNumberOfPoints(n);
  for (int i = 0; i < n; ++i)
  {
    const Point& s = Sources[i];
    const Point t = toTarget(s);
    reg->AddPoint(i, t[0], t[1], t[2], s[0], s[1], s[2]);
  }
}

// Takes the expected values row by row: the X translation, row 0 and column 3, is rows[3], and the
// Y translation is rows[7]. A tolerance of 0 demands exact equality.
void ExpectMatrix(vtkMatrix4x4* m, const std::array<double, 16>& rows, double tol)
{
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      EXPECT_NEAR(m->GetElement(r, c), rows[4 * r + c], tol) << "row " << r << " col " << c;
    }
  }
}

const std::array<double, 16> Identity = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

// The whole report VTK hands to ErrorEvent observers for @a message.
std::string ErrorPrefix(vtkObject* obj)
{
  std::ostringstream s;
  s << obj->GetClassName() << " (" << obj << "): ";
  return s.str();
}

// Compares the complete report except for the source line number, which only has to be present.
// Edits that move the reporting line therefore leave the tests valid.
void ExpectReport(const std::string& text, vtkObject* obj, const std::string& message)
{
  const std::string head = "ERROR: In Libs/TRK/vtkTRKPat2ImgRegistration.cxx, line ";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  ASSERT_EQ(text.rfind(head, 0), 0u) << text;
  size_t pos = head.size();
  const size_t digits = text.find_first_not_of("0123456789", pos);
  ASSERT_GT(digits, pos) << text;
  EXPECT_EQ(text.substr(digits), "\n" + ErrorPrefix(obj) + message + "\n\n");
}

const char* const NullMessage = "vtkTRKPat2ImgRegistration::DoRegistration(): Got NULL pointer.";
// Two pairs get past this check, but two points always lie on one line, so the "two pairs" case
// expects a line message instead. Three pairs are the fewest that can fit.
const char* const FewMessage = "vtkTRKPat2ImgRegistration::DoRegistration(): Number of points is "
                               "less than 2 in either TargetLandmarks or SourceLandmarks.";
const char* const MismatchMessage = "vtkTRKPat2ImgRegistration::DoRegistration(): "
                                    "TargetLandmarks != SourceLandmarks in terms of number of points.";
// Also the expected text when both sets are degenerate, as in the first line case and "two pairs":
// the targets are reported ahead of the sources.
const char* const TargetLineMessage =
  "vtkTRKPat2ImgRegistration::DoRegistration(): TargetLandmarks lie on one line (they span no plane).";
const char* const SourceLineMessage =
  "vtkTRKPat2ImgRegistration::DoRegistration(): SourceLandmarks lie on one line (they span no plane).";

// Pairs given as {t1, t2, t3, s1, s2, s3}, one AddPoint each.
void Pairs(vtkTRKPat2ImgRegistration* reg, std::initializer_list<std::array<float, 6>> pairs)
{
  reg->SetNumberOfPoints(static_cast<int>(pairs.size()));
  int id = 0;
  for (const auto& p : pairs)
  {
    reg->AddPoint(id++, p[0], p[1], p[2], p[3], p[4], p[5]);
  }
}

// Setup brings a new object into a state that DoRegistration must refuse, and Message is the exact
// text expected after the class name and address. Setup itself must report nothing, since one test
// counts the captured texts from before it runs.
struct FailureCase
{
  const char* Name;
  std::function<void(vtkTRKOpenRegistration*)> Setup;
  const char* Message;
};

const FailureCase FailureCases[] = {
  { "new object", [](vtkTRKOpenRegistration*) {}, NullMessage },
  { "one pair",
    [](vtkTRKOpenRegistration* r) {
      r->SetNumberOfPoints(1);
      r->AddPoint(0, 1, 2, 3, 4, 5, 6);
    },
    FewMessage },
  { "no pairs", [](vtkTRKOpenRegistration* r) { r->SetNumberOfPoints(0); }, FewMessage },
  { "sets of different sizes",
    [](vtkTRKOpenRegistration* r) {
      r->SetNumberOfPoints(3);
      // Bypasses AddPoint, which keeps the sets equal in size: the targets now hold 4 points and
      // the sources 3.
      r->Target()->InsertNextPoint(1, 1, 1);
    },
    MismatchMessage },
  // Degenerate pairs: the fit would leave a rotation free (or give NaN).
  { "sources on one line, some coincident",
    [](vtkTRKOpenRegistration* r) {
      Pairs(r, { { 1, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, { 1, 0, 0, 1, 0, 0 } });
    },
    TargetLineMessage },
  { "sources on one spot",
    [](vtkTRKOpenRegistration* r) {
      // The targets form a proper triangle, so only the sources can be at fault. Points that all
      // coincide are expected to count as lying on a line.
      Pairs(r, { { 0, 0, 0, 5, 5, 5 }, { 10, 0, 0, 5, 5, 5 }, { 0, 10, 0, 5, 5, 5 } });
    },
    SourceLineMessage },
  { "sources on a slanted line",
    [](vtkTRKOpenRegistration* r) {
      // The sources are 1, 2, 3 and 7 times (1, 2, 3), a line along no axis, which a check of
      // single coordinates would not notice.
      Pairs(r, { { 0, 0, 0, 1, 2, 3 }, { 10, 0, 0, 2, 4, 6 }, { 0, 10, 0, 3, 6, 9 }, { 0, 0, 10, 7, 14, 21 } });
    },
    SourceLineMessage },
  { "two pairs",
    [](vtkTRKOpenRegistration* r) { Pairs(r, { { 0, 0, 0, 0, 0, 0 }, { 1, 0, 0, 0, 1, 0 } }); },
    TargetLineMessage },
};
}

TEST(TRKPat2ImgRegistration, FitsARigidTransform)
{
  struct Case
  {
    const char* Name;
    std::function<Point(const Point&)> ToTarget;
    std::array<double, 16> Expected;
  };
  const double c = std::cos(0.3), s = std::sin(0.3);
  const Case cases[] = {
    { "same points", [](const Point& p) { return p; }, Identity },
    { "shift by (10, 0, 0)", [](const Point& p) { return Point{ p[0] + 10, p[1], p[2] }; },
      { 1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 } },
    { "rotation about Z and a shift",
      [c, s](const Point& p) {
        // For example, the source (10, 0, 0) becomes about (10.553, 0.955, 3): 10 cos 0.3 + 1, 10
        // sin 0.3 - 2, and 0 + 3.
        return Point{ static_cast<float>(c * p[0] - s * p[1] + 1),
          static_cast<float>(s * p[0] + c * p[1] - 2), p[2] + 3 };
      },
      { c, -s, 0, 1, s, c, 0, -2, 0, 0, 1, 3, 0, 0, 0, 1 } },
  };
  for (const Case& tc : cases)
  {
    SCOPED_TRACE(tc.Name);
    vtkNew<vtkTRKPat2ImgRegistration> reg;
    Fill(reg, tc.ToTarget);
    EXPECT_EQ(reg->DoRegistration(), 0);
    // The tolerance leaves room for the targets having been rounded to single precision.
    ExpectMatrix(reg->GetLandmarkTransformMatrix(), tc.Expected, 1e-4);
  }
}

TEST(TRKPat2ImgRegistration, ScaledTargetsStillGiveARigidMatrix)
{
  vtkNew<vtkTRKPat2ImgRegistration> reg;
  // No rigid transform maps these pairs exactly, so the test checks the form of the matrix and not
  // where the points land.
  Fill(reg, [](const Point& p) { return Point{ 2 * p[0], 2 * p[1], 2 * p[2] }; });
  ASSERT_EQ(reg->DoRegistration(), 0);
  vtkMatrix4x4* m = reg->GetLandmarkTransformMatrix();
  // Orthonormal columns and determinant 1: no scaling in the result.
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      double dot = 0;
      for (int r = 0; r < 3; ++r)
      {
        dot += m->GetElement(r, i) * m->GetElement(r, j);
      }
      EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-6);
    }
  }
  // A mirroring matrix also has orthonormal columns, but its determinant is -1; this check rules
  // it out.
  EXPECT_NEAR(m->Determinant(), 1.0, 1e-6);
}

TEST(TRKPat2ImgRegistration, FailuresReportTheWholeTextToErrorObservers)
{
  for (const FailureCase& tc : FailureCases)
  {
    SCOPED_TRACE(tc.Name);
    vtkTRKCaptureOutput capture;
    vtkNew<vtkTRKOpenRegistration> reg;
    tc.Setup(reg);
    // Attached after Setup, so it records only what DoRegistration reports. It must be declared
    // after reg, because its destructor removes the observer through a raw pointer to the object.
    vtkTRKEventRecorder errors(reg, vtkCommand::ErrorEvent);
    EXPECT_EQ(reg->DoRegistration(), 1);
    ASSERT_EQ(errors.Texts.size(), 1u);
    ExpectReport(errors.Texts[0], reg, tc.Message);
    // An error observer takes the report over, so nothing may reach the output window as well.
    EXPECT_TRUE(capture.Texts().empty());
    ExpectMatrix(reg->GetLandmarkTransformMatrix(), Identity, 0);
  }
}

TEST(TRKPat2ImgRegistration, FailuresGoToTheOutputWindowWithoutObserver)
{
  vtkTRKCaptureOutput capture;
  vtkNew<vtkTRKOpenRegistration> reg;
  EXPECT_EQ(reg->DoRegistration(), 1);
  ASSERT_EQ(capture.Texts().size(), 1u);
  ExpectReport(capture.Texts()[0], reg, NullMessage);
}

TEST(TRKPat2ImgRegistration, FailuresAreSilentWithGlobalWarningDisplayOff)
{
  // This switch is global to the process. The loop below uses only EXPECT checks, since a failing
  // ASSERT would return before the display is turned on again and would silence later tests.
  vtkObject::GlobalWarningDisplayOff();
  for (const FailureCase& tc : FailureCases)
  {
    SCOPED_TRACE(tc.Name);
    vtkTRKCaptureOutput capture;
    vtkNew<vtkTRKOpenRegistration> reg;
    tc.Setup(reg);
    vtkTRKEventRecorder errors(reg, vtkCommand::ErrorEvent);
    EXPECT_EQ(reg->DoRegistration(), 1);
    EXPECT_TRUE(errors.Texts.empty());
    EXPECT_TRUE(capture.Texts().empty());
  }
  vtkObject::GlobalWarningDisplayOn();
}

TEST(TRKPat2ImgRegistration, FailureKeepsThePreviousResult)
{
  vtkTRKCaptureOutput capture;
  vtkNew<vtkTRKOpenRegistration> reg;
  Fill(reg, [](const Point& p) { return Point{ p[0] + 10, p[1], p[2] }; });
  ASSERT_EQ(reg->DoRegistration(), 0);
  // Kept so that the end of the test can tell two things apart: that the object still hands out
  // the same matrix, and that its contents still hold the shift by 10.
  vtkMatrix4x4* result = reg->GetLandmarkTransformMatrix();

  // A degenerate set, then too few points: neither touches the result.
  Pairs(reg, { { 1, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, { 1, 0, 0, 1, 0, 0 } });
  EXPECT_EQ(reg->DoRegistration(), 1);
  reg->SetNumberOfPoints(1);
  EXPECT_EQ(reg->DoRegistration(), 1);
  EXPECT_EQ(reg->GetLandmarkTransformMatrix(), result);
  ExpectMatrix(result, { 1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }, 1e-4);
  // The failed call changed nothing else either.
  EXPECT_EQ(reg->GetNumberOfPoints(), 1);
  EXPECT_EQ(reg->Target()->GetNumberOfPoints(), 1);
}

TEST(TRKPat2ImgRegistration, PointSets)
{
  vtkNew<vtkTRKOpenRegistration> reg;
  EXPECT_EQ(reg->GetNumberOfPoints(), 0);
  reg->SetNumberOfPoints(2);
  ASSERT_NE(reg->Target(), nullptr);
  EXPECT_EQ(reg->Target()->GetDataType(), VTK_FLOAT);
  EXPECT_EQ(reg->Source()->GetDataType(), VTK_FLOAT);

  // Pair order: the first triple is the target, the second the source.
  reg->AddPoint(1, 1, 2, 3, 4, 5, 6);
  double p[3];
  reg->Target()->GetPoint(1, p);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[2], 3);
  reg->Source()->GetPoint(1, p);
  EXPECT_EQ(p[0], 4);
  EXPECT_EQ(p[2], 6);
  // Points nobody filled sit at the origin.
  reg->Target()->GetPoint(0, p);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[2], 0);

  // An index beyond the size grows both sets; the count stays what was set.
  reg->AddPoint(5, 1, 1, 1, 2, 2, 2);
  EXPECT_EQ(reg->Target()->GetNumberOfPoints(), 6);
  EXPECT_EQ(reg->Source()->GetNumberOfPoints(), 6);
  EXPECT_EQ(reg->GetNumberOfPoints(), 2);
  for (int i = 2; i < 5; ++i)
  {
    reg->Source()->GetPoint(i, p);
    // The sum of squares is 0 only if all three coordinates are, so the slots skipped between the
    // old size and index 5 must have been cleared.
    EXPECT_EQ(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 0) << i;
  }

  // A new count starts a new set of pairs.
  reg->SetNumberOfPoints(3);
  EXPECT_EQ(reg->Target()->GetNumberOfPoints(), 3);
  // Source 1 held (4, 5, 6) before, so a zero here shows that the set was started anew and not
  // merely resized.
  reg->Source()->GetPoint(1, p);
  EXPECT_EQ(p[0], 0);
}

TEST(TRKPat2ImgRegistration, MisuseIsReportedAndChangesNothing)
{
  struct Case
  {
    const char* Name;
    bool Allocate; // three pairs given first
    std::function<void(vtkTRKPat2ImgRegistration*)> Misuse;
    const char* Message;
  };
  const Case cases[] = {
    { "AddPoint before SetNumberOfPoints", false,
      [](vtkTRKPat2ImgRegistration* r) { r->AddPoint(0, 1, 2, 3, 4, 5, 6); },
      "AddPoint: no point sets; call SetNumberOfPoints first" },
    { "negative index", true,
      [](vtkTRKPat2ImgRegistration* r) { r->AddPoint(-1, 1, 2, 3, 4, 5, 6); },
      "AddPoint: negative index -1" },
    { "negative count", true, [](vtkTRKPat2ImgRegistration* r) { r->SetNumberOfPoints(-3); },
      "SetNumberOfPoints: negative count -3" },
    { "infinite target coordinate", true,
      [](vtkTRKPat2ImgRegistration* r) { r->AddPoint(0, 1, -INFINITY, 3, 4, 5, 6); },
      "AddPoint: coordinates of pair 0 are not finite (1 -inf 3 4 5 6)" },
    { "NaN source coordinate beyond the size", true,
      [](vtkTRKPat2ImgRegistration* r) { r->AddPoint(4, 1, 2, 3, 4, 5, NAN); },
      "AddPoint: coordinates of pair 4 are not finite" },
    { "allocation fails", true,
      [](vtkTRKPat2ImgRegistration* r) {
        // The target set has already been created when the source set throws. The pointer checks
        // below would reveal an object left with one new set and one old one.
        vtkTRKFailingPointsFactory failing(2); // the second new set (the sources)
        r->SetNumberOfPoints(1000);
      },
      "SetNumberOfPoints: cannot allocate 1000 points" },
  };
  for (const Case& tc : cases)
  {
    SCOPED_TRACE(tc.Name);
    vtkNew<vtkTRKOpenRegistration> reg;
    if (tc.Allocate)
    {
      // Each target equals its source and the three points span a plane, so a later fit gives the
      // identity as long as the pairs are untouched.
      Pairs(reg, { { 1, 0, 0, 1, 0, 0 }, { 0, 1, 0, 0, 1, 0 }, { 0, 0, 1, 0, 0, 1 } });
    }
    vtkPoints* target = reg->Target();
    vtkPoints* source = reg->Source();
    // The same pointer alone would not show a write into the set; an unchanged modification time
    // does.
    const vtkMTimeType targetTime = target ? target->GetMTime() : 0;
    vtkTRKEventRecorder errors(reg, vtkCommand::ErrorEvent);
    tc.Misuse(reg);
    ASSERT_EQ(errors.Texts.size(), 1u);
    // A search and not a full comparison, because some of the listed messages are only the
    // beginning of the reported text.
    EXPECT_NE(errors.Texts[0].find(tc.Message), std::string::npos) << errors.Texts[0];
    EXPECT_EQ(reg->Target(), target);
    EXPECT_EQ(reg->Source(), source);
    EXPECT_EQ(reg->GetNumberOfPoints(), tc.Allocate ? 3 : 0);
    if (target)
    {
      // Also covers the refused pair with index 4: it must not have grown the sets beyond 3
      // points.
      EXPECT_EQ(target->GetNumberOfPoints(), 3);
      EXPECT_EQ(target->GetMTime(), targetTime);
      // The pairs are intact: they still fit.
      EXPECT_EQ(reg->DoRegistration(), 0);
      ExpectMatrix(reg->GetLandmarkTransformMatrix(), Identity, 1e-5);
    }
  }
}

// A double beyond a float's range (1e300 from a script) arrives as infinite
// and is refused; a pair that so never held a point must not be fitted at
// the origin (that fit succeeds, with a phantom pair) nor be blamed on a line.
TEST(TRKPat2ImgRegistration, PairRefusedBeforeItHeldAPointFailsTheFitByName)
{
  vtkTRKCaptureOutput capture;
  // Volatile makes the program read the value at run time, so the compiler does not fold the
  // narrowing to float into a constant.
  volatile double huge = 1e300;
  const float overflowed = static_cast<float>(huge);
  vtkNew<vtkTRKOpenRegistration> reg;
  reg->SetNumberOfPoints(4);
  reg->AddPoint(0, 0, 0, 0, 0, 0, 0);
  reg->AddPoint(1, 10, 0, 0, 10, 0, 0);
  // The other three pairs form a triangle and would fit without this one, so a failure can only
  // come from the refused pair.
  reg->AddPoint(2, overflowed, 0, 0, overflowed, 0, 0);
  reg->AddPoint(3, 0, 10, 0, 0, 10, 0);
  ASSERT_EQ(capture.Texts().size(), 1u);
  EXPECT_NE(capture.Texts()[0].find("AddPoint: coordinates of pair 2 are not finite (inf 0 0 inf "
                                    "0 0); single precision holds at most 3.40282e+38"),
    std::string::npos)
    << capture.Texts()[0];

  vtkTRKEventRecorder errors(reg, vtkCommand::ErrorEvent);
  EXPECT_EQ(reg->DoRegistration(), 1);
  ASSERT_EQ(errors.Texts.size(), 1u);
  ExpectReport(errors.Texts[0], reg,
    "vtkTRKPat2ImgRegistration::DoRegistration(): pair 2 holds no point: AddPoint refused its "
    "coordinates, which are not finite in single precision.");
  ExpectMatrix(reg->GetLandmarkTransformMatrix(), Identity, 0);

  // Given a point, the pair fits; refused again later, it keeps that point.
  reg->AddPoint(2, 0, 0, 10, 0, 0, 10);
  EXPECT_EQ(reg->DoRegistration(), 0);
  reg->AddPoint(2, overflowed, 0, 0, overflowed, 0, 0);
  EXPECT_EQ(reg->DoRegistration(), 0);
  // A refusal beyond the sets' size names no pair of the fit.
  reg->AddPoint(9, overflowed, 0, 0, 0, 0, 0);
  EXPECT_EQ(reg->DoRegistration(), 0);

  // A new count forgets what was given before.
  errors.Texts.clear();
  reg->SetNumberOfPoints(4);
  reg->AddPoint(0, overflowed, 0, 0, 0, 0, 0);
  EXPECT_EQ(reg->DoRegistration(), 1);
  // The refusal by AddPoint is the first text and the failed fit the second, which is why the
  // pair's name is looked for in Texts[1].
  ASSERT_EQ(errors.Texts.size(), 2u);
  EXPECT_NE(errors.Texts[1].find("pair 0 holds no point"), std::string::npos) << errors.Texts[1];
}

TEST(TRKPat2ImgRegistration, AccessorsAndRevision)
{
  vtkTRKCaptureOutput capture;
  vtkNew<vtkTRKPat2ImgRegistration> reg;
  EXPECT_TRUE(reg->GetLandmarkTransformMatrix()->IsIdentity());
  reg->DebugOn();
  // Called only for the debug text it writes while debugging is on; the returned count is not
  // needed.
  reg->GetNumberOfPoints();
  ASSERT_FALSE(capture.Texts().empty());
  EXPECT_NE(capture.Texts()[0].find("returning NumberOfPoints of 0"), std::string::npos)
    << capture.Texts()[0];
  reg->DebugOff();
  EXPECT_STREQ(vtkTRKPat2ImgRegistration::RevisionText, "$Revision: 1.0 $");
}
