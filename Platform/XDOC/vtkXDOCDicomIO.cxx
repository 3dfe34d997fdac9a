// The DICOM series reader of libXDOCDicomIO.so (see vtkXDOCVolumeIO.h and
// vtkXDOCVolumeStorageNode.h for what it promises). GDCM parses and decodes
// the files; every file is opened and read by vtkXDOCInputFile first and
// handed to GDCM from memory. The geometry is computed here from the
// slices' own tags; each slice is decoded straight into its place in the
// volume, rows as stored (GDCM's Bitmap::GetBuffer does not flip).
#include "vtkXDOCInputFile.h"
#include "vtkXDOCVolumeNumbers.h"
#include "vtkXDOCVolumeIO.h"
#include "vtkXDOCVolumeImage.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkType.h>
#include <vtksys/Directory.hxx>
#include <vtksys/SystemTools.hxx>

#include <gdcmAttribute.h>
#include <gdcmImageReader.h>
#include <gdcmReader.h>
#include <gdcmTrace.h>
#include <gdcmTransferSyntax.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace
{
using u64 = std::uint64_t;

/** A DICOM file's own per-file limit: nothing larger is read. */
constexpr u64 FileLimit = u64(1) << 31;

// Scan fills one of these from a file's tags, and ReadSeries judges them as a group. The defaults
// stand in for absent tags, and the Has flags tell a default from a value that was read: spacing
// 1, 1 with HasSpacing false leads to a warning, not to an error.
struct Slice
{
  std::string Path;
  std::string Series;
  int Rows = 0;
  int Columns = 0;
  int BitsAllocated = 0;
  int PixelRepresentation = 0;
  int Samples = 1;
  int Frames = 1;
  bool HasPixels = false;
  bool HasPosition = false;
  bool HasOrientation = false;
  bool HasSpacing = false;
  double Position[3] = { 0, 0, 0 };
  double Orientation[6] = { 1, 0, 0, 0, 1, 0 };
  double Spacing[2] = { 1, 1 }; // row spacing, column spacing
  double Slope = 1;
  double Intercept = 0;
  bool HasWindow = false;
  double Center = 0;
  double Width = 0;
  double Thickness = 0;
  std::string Syntax;
  std::string Problem; // a tag that is present but unreadable
  // The position projected on the slice normal. ReadSeries sets it just before sorting by it;
  // until then it is 0.
  double Distance = 0;
};

std::string Num(double v)
{
  return vtkXDOCVolumeNumbers::Format(v);
}

// A tag that is absent, holds no bytes or holds only padding gives the empty string in each case,
// so callers cannot tell these apart.
std::string Text(const gdcm::DataSet& ds, uint16_t group, uint16_t element)
{
  const gdcm::Tag tag(group, element);
  if (!ds.FindDataElement(tag))
  {
    return std::string();
  }
  const gdcm::ByteValue* bv = ds.GetDataElement(tag).GetByteValue();
  if (!bv || !bv->GetPointer())
  {
    return std::string();
  }
  std::string s(bv->GetPointer(), bv->GetLength());
  // DICOM pads values to an even length with a space or a NUL. Left in place, the padding would
  // make a series UID differ from the one the caller asks for.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
  {
    s.pop_back();
  }
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

/** The numbers of a decimal string tag ("a\b\c"); false when one is not a finite number. */
bool Numbers(const std::string& text, std::vector<double>& out)
{
  // After a failure the list may still hold the parts before the bad one, so it counts only when
  // true is returned. "1\2" gives 1 and 2; "1\\2" fails on its empty middle part.
  out.clear();
  std::stringstream parts(text);
  std::string p;
  while (std::getline(parts, p, '\\'))
  {
    size_t b = p.find_first_not_of(' ');
    size_t e = p.find_last_not_of(' ');
    double v;
    if (b == std::string::npos || !vtkXDOCVolumeNumbers::Parse(p.substr(b, e - b + 1), v))
    {
      return false;
    }
    out.push_back(v);
  }
  // Empty text yields no parts and so false, which lets Scan pass the text of an absent tag
  // straight in.
  return !out.empty();
}

// The tag is a template argument because gdcm::Attribute takes its value type from it at compile
// time. An absent or empty element gives the fallback.
template <uint16_t G, uint16_t E>
int UnsignedShort(const gdcm::DataSet& ds, int fallback)
{
  if (!ds.FindDataElement(gdcm::Tag(G, E)) || ds.GetDataElement(gdcm::Tag(G, E)).IsEmpty())
  {
    return fallback;
  }
  gdcm::Attribute<G, E> at;
  at.SetFromDataSet(ds);
  return static_cast<int>(at.GetValue());
}

// Both passes, Scan and Decode, read whole files through here, so FileLimit holds for each.
bool ReadBytes(const std::string& path, std::string& bytes, std::string& error)
{
  return vtkXDOCInputFile::ReadFile(path, bytes, error, FileLimit);
}

/**
 * Whether @a path may be a DICOM file, from its first bytes: the "DICM"
 * mark after the 128-byte preamble, or a data set that starts with a tag of
 * group 0002 or 0008 (files without preamble). Other files in the folder
 * (notes, pictures, large unrelated files) are never read whole.
 */
bool MayBeDicom(const std::string& path, std::string& readError)
{
  vtkXDOCInputFile file;
  if (!file.Open(path, readError))
  {
    return false;
  }
  unsigned char head[132] = { 0 };
  // A failed read gives -1, which fails both tests below; the result is then false with no reason
  // added here.
  const ssize_t got = ::pread(file.GetDescriptor(), head, sizeof(head), 0);
  if (got == static_cast<ssize_t>(sizeof(head)) && std::memcmp(head + 128, "DICM", 4) == 0)
  {
    return true;
  }
  // The group number is stored low byte first, so group 0008 starts with the bytes 08 00. A file
  // shorter than 132 bytes can still pass here.
  return got >= 8 && (head[0] == 0x02 || head[0] == 0x08) && head[1] == 0x00;
}

/** The tags of one file; false when it is not DICOM at all. */
bool Scan(const std::string& path, Slice& s, std::string& readError)
{
  // When false comes back, an empty readError means the file is simply not DICOM, while a filled
  // one means it could not be read. ReadSeries skips both kinds but keeps the first reason for its
  // message.
  std::string bytes;
  if (!MayBeDicom(path, readError) || !ReadBytes(path, bytes, readError))
  {
    return false;
  }
  std::istringstream in(bytes);
  gdcm::Reader reader;
  reader.SetStream(in);
  // The tags only: parsing stops before the pixel data, which the second
  // pass decodes. The pixel data is there when the stream stopped short of
  // the file's end.
  const gdcm::Tag pixels(0x7fe0, 0x0010);
  if (!reader.ReadUpToTag(pixels, { pixels }))
  {
    return false;
  }
  // The position must be taken before anything else touches the stream. It is -1 when the stream
  // ran to its end or failed, and HasPixels then stays false.
  const std::streamoff stop = in.good() ? static_cast<std::streamoff>(in.tellg()) : -1;
  const gdcm::File& file = reader.GetFile();
  const gdcm::DataSet& ds = file.GetDataSet();
  // GetString may return null, which a std::string cannot be built from. The syntax only serves
  // Decode's messages.
  s.Path = path;
  s.Syntax = file.GetHeader().GetDataSetTransferSyntax().GetString()
    ? file.GetHeader().GetDataSetTransferSyntax().GetString() : "";
  // Files without a series UID share the empty key and so form a group of their own, shown as "(no
  // UID)" in messages.
  s.Series = Text(ds, 0x0020, 0x000e);
  s.Rows = UnsignedShort<0x0028, 0x0010>(ds, 0);
  s.Columns = UnsignedShort<0x0028, 0x0011>(ds, 0);
  s.BitsAllocated = UnsignedShort<0x0028, 0x0100>(ds, 0);
  s.PixelRepresentation = UnsignedShort<0x0028, 0x0103>(ds, 0);
  s.Samples = UnsignedShort<0x0028, 0x0002>(ds, 1);
  // At least eight bytes must follow the stopping point: after a stop at 1000, a file of 1008
  // bytes passes and one of 1007 does not.
  s.HasPixels = stop >= 0 && static_cast<u64>(stop) + 8 <= bytes.size();
  std::vector<double> n;
  const std::string frames = Text(ds, 0x0028, 0x0008);
  if (!frames.empty() && Numbers(frames, n))
  {
    s.Frames = static_cast<int>(n[0]);
  }
  // An absent tag leaves the default and the flag alone. A present tag with the wrong count
  // records a problem, and only the first is kept: a Pixel Spacing of "0.5" gives "Pixel Spacing
  // is not 2 numbers". The file is refused later, and only if its series is the one picked.
  auto take = [&](uint16_t g, uint16_t e, const char* name, size_t count, double* out, bool& has) {
    const std::string t = Text(ds, g, e);
    if (t.empty())
    {
      return;
    }
    if (!Numbers(t, n) || n.size() != count)
    {
      if (s.Problem.empty())
      {
        s.Problem = std::string(name) + " is not " + std::to_string(count) + " numbers (\"" + t + "\")";
      }
      return;
    }
    std::copy(n.begin(), n.end(), out);
    has = true;
  };
  take(0x0020, 0x0032, "Image Position (Patient)", 3, s.Position, s.HasPosition);
  take(0x0020, 0x0037, "Image Orientation (Patient)", 6, s.Orientation, s.HasOrientation);
  take(0x0028, 0x0030, "Pixel Spacing", 2, s.Spacing, s.HasSpacing);
  if (Numbers(Text(ds, 0x0028, 0x1053), n))
  {
    s.Slope = n[0];
  }
  if (Numbers(Text(ds, 0x0028, 0x1052), n))
  {
    s.Intercept = n[0];
  }
  std::vector<double> w;
  // Two lists are needed because the centre must survive while the width is parsed. Where a file
  // lists several windows the first is used, and a width of 0 or less counts as no window.
  if (Numbers(Text(ds, 0x0028, 0x1050), n) && Numbers(Text(ds, 0x0028, 0x1051), w) && w[0] > 0)
  {
    s.HasWindow = true;
    s.Center = n[0];
    s.Width = w[0];
  }
  if (Numbers(Text(ds, 0x0018, 0x0050), n))
  {
    s.Thickness = n[0];
  }
  return true;
}

// The output must not be one of the inputs, since it is written while they are still read. Row
// (1,0,0) and column (0,1,0) give the normal (0,0,1).
void Cross(const double a[3], const double b[3], double c[3])
{
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

double Dot(const double a[3], const double b[3])
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

std::string Base(const std::string& path)
{
  return vtksys::SystemTools::GetFilenameName(path);
}


/** Adds @a intercept to each stored value and writes it back as the image's type, of the same size. */
template <class Stored, class Target>
void AddInterceptInto(void* buffer, u64 n, long long intercept)
{
  // Voxels are moved with memcpy because the buffer is read as one type and written as another.
  // The sum is formed in long long, so an unsigned 1000 with intercept -1024 becomes -24 and does
  // not wrap. The caller must have checked that the sums fit Target.
  char* p = static_cast<char*>(buffer);
  static_assert(sizeof(Stored) == sizeof(Target), "in place");
  for (u64 v = 0; v < n; ++v, p += sizeof(Stored))
  {
    Stored in;
    std::memcpy(&in, p, sizeof(in));
    const Target out = static_cast<Target>(static_cast<long long>(in) + intercept);
    std::memcpy(p, &out, sizeof(out));
  }
}

// The first argument is never read; it only carries the stored type in from vtkTemplateMacro.
template <class Stored>
void AddInterceptAs(Stored*, void* buffer, int target, u64 n, long long intercept)
{
  // This has to be decided at compile time: for 8-bit and 32-bit types the conversion to int16_t
  // would trip the size assertion in AddInterceptInto.
  if constexpr (sizeof(Stored) == 2)
  {
    if (target == VTK_SHORT)
    {
      AddInterceptInto<Stored, std::int16_t>(buffer, n, intercept);
      return;
    }
  }
  AddInterceptInto<Stored, Stored>(buffer, n, intercept);
}

// Widens the range it is given, so the caller must start with lo at the largest double and hi at
// the lowest. A double holds each 8-, 16- and 32-bit integer exactly.
template <class T>
void RangeOf(const T* p, u64 n, double& lo, double& hi)
{
  for (u64 v = 0; v < n; ++v)
  {
    lo = std::min(lo, static_cast<double>(p[v]));
    hi = std::max(hi, static_cast<double>(p[v]));
  }
}

template <class T>
void ScaleSlice(const T* in, float* out, u64 n, double slope, double intercept)
{
  for (u64 v = 0; v < n; ++v)
  {
    out[v] = static_cast<float>(in[v] * slope + intercept);
  }
}

// Picks the VTK type whose size and sign match the raw pixels, so decoded bytes can be used as
// they are. 0 marks an unsupported depth, such as 12 bits allocated, and ReadSeries tests for it
// before decoding.
int StoredType(int bits, int signedness)
{
  switch (bits)
  {
    case 8: return signedness ? VTK_SIGNED_CHAR : VTK_UNSIGNED_CHAR;
    case 16: return signedness ? VTK_SHORT : VTK_UNSIGNED_SHORT;
    case 32: return signedness ? VTK_INT : VTK_UNSIGNED_INT;
    default: return 0;
  }
}

/** Decodes the pixel data of @a s into @a dst (@a bytes long); false with the reason. */
bool Decode(const Slice& s, char* dst, u64 bytes, std::string& error)
{
  // The file is read a second time because Scan keeps only the tags. This way the encoded bytes of
  // one file at a time are in memory, not those of the whole series.
  std::string data;
  if (!ReadBytes(s.Path, data, error))
  {
    return false;
  }
  std::istringstream in(data);
  gdcm::ImageReader reader;
  reader.SetStream(in);
  const std::string syntax = s.Syntax.empty() ? std::string("unknown") : s.Syntax;
  const char* name = gdcm::TransferSyntax::GetTSString(gdcm::TransferSyntax::GetTSType(syntax.c_str()));
  const std::string named = syntax + (name && *name ? std::string(" (") + name + ")" : std::string());
  if (!reader.Read())
  {
    error = "cannot decode the pixel data of " + s.Path + " (transfer syntax " + named + ")";
    return false;
  }
  const gdcm::Image& image = reader.GetImage();
  // GetBuffer is given no size, so the length must match before it writes into dst. A 512 x 512
  // slice of 16 bits must decode to exactly 524288 bytes; more would run into the next slice or
  // past the volume.
  if (image.GetBufferLength() != bytes)
  {
    error = s.Path + ": its pixel data decodes to " + std::to_string(image.GetBufferLength()) +
      " bytes where " + std::to_string(bytes) + " are declared";
    return false;
  }
  if (!image.GetBuffer(dst))
  {
    error = "cannot decode the pixel data of " + s.Path + " (transfer syntax " + named + ")";
    return false;
  }
  return true;
}

// Works in stages: scan the files and group them by series, pick one, check its slices, sort and
// space them, then build the matrix and decode. The tag and position checks all come before the
// volume is allocated. Returns 1 with the image, matrix and warnings filled in, or 0 with the
// reason in result->Error.
int ReadSeries(const std::string& folder, const char* wanted, vtkXDOCVolumeReadResult* result)
{
  std::string& error = result->Error;
  // GDCM's own reports would reach stderr; the reasons are given in words here.
  gdcm::Trace::SetError(false);
  // These switches are GDCM's own globals, so they act on the whole process and stay off after
  // this call.
  gdcm::Trace::SetWarning(false);
  gdcm::Trace::SetDebug(false);
  vtksys::Directory dir;
  if (!dir.Load(folder))
  {
    error = "cannot list the folder " + folder;
    return 0;
  }
  std::vector<std::string> files;
  for (unsigned long n = 0; n < dir.GetNumberOfFiles(); ++n)
  {
    const std::string name = dir.GetFile(n);
    if (name == "." || name == "..")
    {
      continue;
    }
    const std::string path = folder + "/" + name;
    if (!vtksys::SystemTools::FileIsDirectory(path))
    {
      files.push_back(path);
    }
  }
  // Directory order is arbitrary. Sorting by name makes the file named in a message, and the slice
  // the others are compared with, the same on each run.
  std::sort(files.begin(), files.end());
  if (files.empty())
  {
    error = folder + " is an empty folder: no DICOM files to read";
    return 0;
  }
  std::map<std::string, std::vector<Slice>> series;
  std::string unreadable;
  for (const std::string& path : files)
  {
    Slice s;
    std::string why;
    if (Scan(path, s, why))
    {
      series[s.Series].push_back(s);
    }
    else if (!why.empty() && unreadable.empty())
    {
      unreadable = why;
    }
  }
  if (series.empty())
  {
    error = "no DICOM file in " + folder + " (" + std::to_string(files.size()) + " files looked at" +
      (unreadable.empty() ? "" : "; " + unreadable) + ")";
    return 0;
  }
  std::string pick;
  if (wanted && *wanted)
  {
    if (!series.count(wanted))
    {
      error = folder + " holds no series \"" + wanted + "\"; it holds:";
      for (const auto& s : series)
      {
        error += " " + (s.first.empty() ? std::string("(no UID)") : s.first) + " (" +
          std::to_string(s.second.size()) + " files)";
      }
      return 0;
    }
    pick = wanted;
  }
  else
  {
    size_t most = 0;
    for (const auto& s : series)
    {
      // Only a strictly larger series replaces the pick, so on a tie the UID that sorts first as
      // text wins.
      if (s.second.size() > most)
      {
        most = s.second.size();
        pick = s.first;
      }
    }
  }
  std::vector<std::string> warnings;
  if (series.size() > 1)
  {
    std::string others;
    for (const auto& s : series)
    {
      if (s.first != pick)
      {
        others += (others.empty() ? "" : ", ") + (s.first.empty() ? std::string("(no UID)") : s.first) + " (" +
          std::to_string(s.second.size()) + " files)";
      }
    }
    warnings.push_back(folder + " holds " + std::to_string(series.size()) + " series; read " + pick + " (" +
      std::to_string(series[pick].size()) + " files); the others: " + others);
  }
  std::vector<Slice>& slices = series[pick];
  result->SeriesUID = pick;

  // Every slice must be a single-frame grey image with pixel data and geometry.
  const Slice& first = slices.front();
  for (const Slice& s : slices)
  {
    // This comes before the check for missing tags, so a position that is present but malformed is
    // reported as such and not as absent.
    if (!s.Problem.empty())
    {
      error = s.Path + ": " + s.Problem;
      return 0;
    }
    if (!s.HasPixels)
    {
      error = s.Path + " has no pixel data";
      return 0;
    }
    if (s.Rows <= 0 || s.Columns <= 0)
    {
      error = s.Path + ": " + std::to_string(s.Columns) + " x " + std::to_string(s.Rows) +
        " pixels; rows and columns must be at least 1";
      return 0;
    }
    if (s.Samples != 1)
    {
      error = s.Path + ": " + std::to_string(s.Samples) + " samples per pixel; only grey images are read";
      return 0;
    }
    if (s.Frames != 1)
    {
      error = s.Path + ": " + std::to_string(s.Frames) + " frames in one file; only one slice per file is read";
      return 0;
    }
    if (!StoredType(s.BitsAllocated, s.PixelRepresentation))
    {
      error = s.Path + ": " + std::to_string(s.BitsAllocated) + " bits allocated per pixel is not supported";
      return 0;
    }
    // Decode is later given one slice size and one stored type for the whole series, so each slice
    // must agree with the first.
    if (s.Rows != first.Rows || s.Columns != first.Columns || s.BitsAllocated != first.BitsAllocated ||
      s.PixelRepresentation != first.PixelRepresentation)
    {
      error = "slices of different sizes in series " + pick + ": " + std::to_string(first.Columns) + " x " +
        std::to_string(first.Rows) + " x " + std::to_string(first.BitsAllocated) + " bits (" + Base(first.Path) +
        ") and " + std::to_string(s.Columns) + " x " + std::to_string(s.Rows) + " x " +
        std::to_string(s.BitsAllocated) + " bits (" + Base(s.Path) + ")";
      return 0;
    }
    // A lone slice needs no neighbours to be placed against, so it may lack these tags; it then
    // sits at the origin with the default axes.
    if (slices.size() > 1 && (!s.HasPosition || !s.HasOrientation))
    {
      error = s.Path + " has no Image " + std::string(!s.HasPosition ? "Position" : "Orientation") +
        " (Patient): the slices cannot be placed";
      return 0;
    }
    if (s.Spacing[0] <= 0 || s.Spacing[1] <= 0)
    {
      error = s.Path + ": Pixel Spacing " + Num(s.Spacing[0]) + "\\" + Num(s.Spacing[1]) +
        " must be positive";
      return 0;
    }
    for (int c = 0; c < 6; ++c)
    {
      if (std::fabs(s.Orientation[c] - first.Orientation[c]) > 1e-4)
      {
        error = "slices of different orientations in series " + pick + " (" + Base(first.Path) + " and " +
          Base(s.Path) + ")";
        return 0;
      }
    }
  }
  if (!first.HasSpacing)
  {
    warnings.push_back(first.Path + " has no Pixel Spacing: 1 mm is taken");
  }
  const double* row = first.Orientation;
  const double* col = first.Orientation + 3;
  double normal[3];
  Cross(row, col, normal);
  const double nl = std::sqrt(Dot(normal, normal));
  // Passing these tests leaves the normal's length close to 1, so the division below is well
  // defined.
  if (std::fabs(std::sqrt(Dot(row, row)) - 1) > 1e-3 || std::fabs(std::sqrt(Dot(col, col)) - 1) > 1e-3 ||
    std::fabs(Dot(row, col)) > 1e-3 || nl < 0.5)
  {
    error = first.Path + ": Image Orientation (Patient) is not two perpendicular unit vectors";
    return 0;
  }
  for (double& v : normal)
  {
    v /= nl;
  }
  for (Slice& s : slices)
  {
    s.Distance = Dot(s.Position, normal);
  }
  // The sort moves slices within the vector, so from here on `first`, `row` and `col` refer to the
  // lowest slice along the normal and no longer to the first by name. The origin, window and
  // intercept below therefore come from that slice.
  std::stable_sort(
    slices.begin(), slices.end(), [](const Slice& a, const Slice& b) { return a.Distance < b.Distance; });

  const size_t count = slices.size();
  // Starts as the unit normal, which the single-slice case scales by the thickness. With several
  // slices it is replaced by the step measured between their positions.
  double step[3] = { normal[0], normal[1], normal[2] };
  if (count > 1)
  {
    std::vector<double> gaps;
    for (size_t k = 0; k + 1 < count; ++k)
    {
      const double gap = slices[k + 1].Distance - slices[k].Distance;
      // Besides catching duplicates, this keeps every gap above zero, which the tests relative to
      // the median rely on.
      if (gap < 1e-4)
      {
        error = "two slices at one position in series " + pick + ": " + Base(slices[k].Path) + " and " +
          Base(slices[k + 1].Path);
        return 0;
      }
      gaps.push_back(gap);
    }
    // The median is taken from a copy because nth_element reorders its input, while gaps[k] must
    // stay the gap after slices[k].
    std::vector<double> sorted = gaps;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    double worst = 0;
    for (size_t k = 0; k < gaps.size(); ++k)
    {
      // With gaps 2, 2, 4, 2 the median is 2, and 4 exceeds 3, so a slice is reported missing. The
      // median hardly reacts to a single hole, where a mean would rise with it.
      if (gaps[k] > 1.5 * median)
      {
        error = "missing slices in series " + pick + ": " + Num(gaps[k]) + " mm between " +
          Base(slices[k].Path) + " and " + Base(slices[k + 1].Path) + " where the slices are " + Num(median) +
          " mm apart";
        return 0;
      }
      worst = std::max(worst, std::fabs(gaps[k] - median));
    }
    // Smaller irregularities are refused beyond one percent: among gaps of 2 mm, one of 2.03 is
    // off by 0.03, over the limit of 0.02.
    if (worst > 0.01 * median)
    {
      error = "uneven slice spacing in series " + pick + ": the gaps differ from " + Num(median) + " mm by up to " +
        Num(worst) + " mm";
      return 0;
    }
    for (int c = 0; c < 3; ++c)
    {
      // The step runs from the first slice to the last, so rounding in one position does not add
      // up. Slices at 0, 2.01 and 4 give a step of 2; the middle one is 0.01 off, which is
      // accepted with a warning.
      step[c] = (slices.back().Position[c] - slices.front().Position[c]) / static_cast<double>(count - 1);
    }
    double deviation = 0;
    for (size_t k = 0; k < count; ++k)
    {
      double d2 = 0;
      for (int c = 0; c < 3; ++c)
      {
        const double d = slices[k].Position[c] - (slices.front().Position[c] + step[c] * static_cast<double>(k));
        d2 += d * d;
      }
      deviation = std::max(deviation, std::sqrt(d2));
    }
    // The gaps only measure distance along the normal. A slice shifted sideways passes them and is
    // caught here.
    if (deviation > 0.01 * median)
    {
      error = "the slices of series " + pick + " do not lie on one line: up to " + Num(deviation) +
        " mm off it";
      return 0;
    }
    if (deviation > 1e-4)
    {
      warnings.push_back("slice positions of series " + pick + " differ from even steps by up to " +
        Num(deviation) + " mm; even steps are used");
    }
    // Splits the step into its part along the normal and the rest. With normal (0,0,1) and step
    // (0,0.5,2) the rest is 0.5, a tilt of 14.04 degrees; the matrix keeps the slanted step.
    const double along = Dot(step, normal);
    double across[3] = { step[0] - along * normal[0], step[1] - along * normal[1], step[2] - along * normal[2] };
    const double off = std::sqrt(Dot(across, across));
    if (off > 1e-4 * std::max(1.0, std::fabs(along)))
    {
      const double degrees = std::atan2(off, std::fabs(along)) * 180.0 / 3.14159265358979323846;
      warnings.push_back("gantry tilt of " + Num(std::round(degrees * 100) / 100) + " degrees in series " + pick +
        ": the volume is sheared along the slices' own positions, not resampled");
    }
  }
  else
  {
    // A missing, zero or negative thickness becomes 1, so the matrix cannot collapse along k.
    const double t = first.Thickness > 0 ? first.Thickness : 1;
    for (double& v : step)
    {
      v *= t;
    }
    warnings.push_back("series " + pick + " has one slice: its thickness (" + Num(t) + " mm) is taken as spacing");
  }

  // Geometry in LPS: i along the row direction, j down the columns, k the step.
  double m[16];
  for (int r = 0; r < 3; ++r)
  {
    // The spacings cross over: a step along a row moves to the next column and so takes the column
    // spacing. For "0.5\0.8", i advances by 0.8 and j by 0.5.
    m[4 * r + 0] = row[r] * first.Spacing[1];
    m[4 * r + 1] = col[r] * first.Spacing[0];
    m[4 * r + 2] = step[r];
    m[4 * r + 3] = slices.front().Position[r];
  }
  m[12] = m[13] = m[14] = 0;
  m[15] = 1;
  // DICOM's x and y grow to the left and back, while RAS grows to the right and front. Both rows
  // are negated, translation included: an origin of (-100,-120,30) becomes (100,120,30).
  for (int c = 0; c < 4; ++c)
  {
    m[c] = -m[c];
    m[4 + c] = -m[4 + c];
  }

  // Voxels: an integer image when every slice has slope 1 and the same
  // whole intercept (the intercept added in place), else float.
  const int stored = StoredType(first.BitsAllocated, first.PixelRepresentation);
  const int bytesPerPixel = first.BitsAllocated / 8;
  bool integer = true;
  for (const Slice& s : slices)
  {
    // One slice that differs turns the whole volume to float, since all voxels share one type. The
    // bound keeps the later conversion to long long exact.
    integer = integer && s.Slope == 1 && s.Intercept == first.Intercept &&
      s.Intercept == std::floor(s.Intercept) && std::fabs(s.Intercept) < 1e9;
  }
  const long long dims[3] = { first.Columns, first.Rows, static_cast<long long>(count) };
  const u64 sliceVoxels = static_cast<u64>(first.Columns) * static_cast<u64>(first.Rows);
  const u64 sliceBytes = sliceVoxels * static_cast<u64>(bytesPerPixel);
  if (count > static_cast<size_t>(std::numeric_limits<int>::max()))
  {
    error = "too many slices";
    return 0;
  }
  const long long intercept = static_cast<long long>(first.Intercept);
  // With an intercept, 16-bit voxels are kept as signed 16 bits when they
  // fit (checked once decoded): the image is made signed from the start.
  const int provisional = integer && intercept != 0 && bytesPerPixel == 2 ? VTK_SHORT : stored;
  // The provisional type has the same size as the stored one, so Decode can write raw pixels into
  // it. Until the intercept is added, the bits still have to be read as the stored type.
  vtkSmartPointer<vtkImageData> image = vtkXDOCNewVolumeImage(dims, integer ? provisional : VTK_FLOAT, error);
  if (!image)
  {
    return 0;
  }
  std::vector<char> scratch(integer ? 0 : static_cast<size_t>(sliceBytes));
  for (size_t k = 0; k < count; ++k)
  {
    const Slice& s = slices[k];
    if (integer)
    {
      // Slices lie back to back in sorted order, so k = 0, the origin of the matrix, is the lowest
      // one.
      char* dst = static_cast<char*>(image->GetScalarPointer()) + k * sliceBytes;
      if (!Decode(s, dst, sliceBytes, error))
      {
        return 0;
      }
    }
    else
    {
      if (!Decode(s, scratch.data(), sliceBytes, error))
      {
        return 0;
      }
      float* out = static_cast<float*>(image->GetScalarPointer()) + k * sliceVoxels;
      // The switch is on the file's type, not the image's, because the scratch buffer holds the
      // pixels as stored.
      switch (stored)
      {
        vtkTemplateMacro(ScaleSlice(reinterpret_cast<const VTK_TT*>(scratch.data()), out, sliceVoxels, s.Slope,
          s.Intercept));
      }
    }
  }
  if (integer && intercept != 0)
  {
    // The stored values plus the intercept, in place, when they fit the
    // image's type (CT's usual -1024 on unsigned 16-bit data gives signed
    // 16-bit voxels); else a float image.
    const u64 n = sliceVoxels * count;
    double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
    void* p = image->GetScalarPointer();
    // The stored type matters here: the bits FFFF of an unsigned file must count as 65535, though
    // the image calls them -1.
    switch (stored)
    {
      vtkTemplateMacro(RangeOf(static_cast<const VTK_TT*>(p), n, lo, hi));
    }
    lo += static_cast<double>(intercept);
    hi += static_cast<double>(intercept);
    double tmin = image->GetScalarTypeMin(), tmax = image->GetScalarTypeMax();
    // Stored values 0 to 4095 with intercept -1024 give -1024 to 3071, which fits signed 16 bits.
    // Values 0 to 65535 give -1024 to 64511, which does not, so the volume becomes float.
    if (lo >= tmin && hi <= tmax)
    {
      switch (stored)
      {
        vtkTemplateMacro(AddInterceptAs(static_cast<VTK_TT*>(nullptr), p, image->GetScalarType(), n, intercept));
      }
    }
    else
    {
      // Both volumes exist until the assignment below drops the integer one, so this path needs
      // memory for the two together. `p` points into the old image and must not be used after
      // that.
      vtkSmartPointer<vtkImageData> floats = vtkXDOCNewVolumeImage(dims, VTK_FLOAT, error);
      if (!floats)
      {
        return 0;
      }
      switch (stored)
      {
        vtkTemplateMacro(ScaleSlice(static_cast<const VTK_TT*>(p), static_cast<float*>(floats->GetScalarPointer()),
          n, 1.0, static_cast<double>(intercept)));
      }
      image = floats;
    }
  }
  if (first.HasWindow)
  {
    result->HasWindow = true;
    result->Window = first.Width;
    result->Level = first.Center;
  }
  // Warnings are handed over only here, so a read that fails reports its error without them.
  for (const std::string& w : warnings)
  {
    result->Warning += (result->Warning.empty() ? "" : "\n") + w;
  }
  std::copy(m, m + 16, result->IJKToRAS);
  result->Image = image;
  // The local smart pointer gives up its reference on return. This extra one keeps the image alive
  // and passes to the caller, who has to release it.
  image->Register(nullptr);
  return 1;
}
}

extern "C"
{
  // C linkage and default visibility let the library's user look the function up by its plain
  // name. A null or empty series means the one with the most files.
  __attribute__((visibility("default"))) int vtkXDOCReadVolume(
    const char* path, const char* series, vtkXDOCVolumeReadResult* result)
  {
    // Without a result there is nowhere to put a reason, and a null path also returns 0 with the
    // result untouched.
    if (!path || !result)
    {
      return 0;
    }
    return ReadSeries(path, series, result);
  }
}
