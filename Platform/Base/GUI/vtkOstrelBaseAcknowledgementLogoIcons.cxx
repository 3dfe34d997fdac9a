/*
 * Paints five small RGBA badges in memory and hands each to a vtkKWIcon that the object holds. The
 * constructor walks the style table and the Logos array in step, so row i of the table becomes
 * Logos[i]. Draw() tests each pixel against the rounded outline first and the emblem second, and
 * the destructor releases the icons.
 */
#include "vtkOstrelBaseAcknowledgementLogoIcons.h"

#include "vtkKWIcon.h"

#include <vtkObjectFactory.h>

#include <cmath>
#include <vector>

vtkStandardNewMacro(vtkOstrelBaseAcknowledgementLogoIcons);

namespace
{
const int LogoWidth = 72;
const int LogoHeight = 40;

struct LogoStyle
{
  unsigned char Background[3];
  unsigned char Foreground[3];
  int Shape;
};

// The badges: a rounded rectangle with a simple emblem.
const LogoStyle Styles[5] = {
  { { 32, 96, 160 }, { 240, 244, 250 }, 0 }, // disc
  { { 176, 48, 48 }, { 250, 240, 240 }, 1 }, // cross
  { { 40, 128, 72 }, { 240, 250, 244 }, 2 }, // triangle
  { { 112, 64, 144 }, { 246, 240, 250 }, 3 }, // bars
  { { 200, 132, 24 }, { 40, 32, 16 }, 4 },   // ring and dot
};

// Clamps the point to the rectangle shrunk by r on each side and accepts it if it lies within r of
// the clamped point. For 72 by 40 and r 8, (0.5, 0.5) clamps to (8, 8), and 112.5 > 64 puts that
// corner pixel outside.
bool InRoundedRect(double x, double y, double w, double h, double r)
{
  double cx = x < r ? r : (x > w - r ? w - r : x);
  double cy = y < r ? r : (y > h - r ? h - r : y);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool InEmblem(int shape, double x, double y)
{
  // Emblem coordinates: centred square of side 28.
  double u = x - LogoWidth / 2.0;
  double v = y - LogoHeight / 2.0;
  double d = std::sqrt(u * u + v * v);
  switch (shape)
  {
    case 0:
      return d <= 12;
    case 1:
      return (std::fabs(u) <= 4 && std::fabs(v) <= 13) || (std::fabs(v) <= 4 && std::fabs(u) <= 13);
    case 2:
      // The half-width grows from 0 at v = -12 to 14.4 at v = 12.
      return v >= -12 && v <= 12 && std::fabs(u) <= (v + 12) * 0.6;
    case 3:
      return std::fabs(v) <= 12 && (std::fabs(u) <= 3 || std::fabs(u - 10) <= 3 || std::fabs(u + 10) <= 3);
    default:
      return (d >= 9 && d <= 13) || d <= 4;
  }
}

void Draw(vtkKWIcon* icon, const LogoStyle& style)
{
  // Starts at zero, so the pixels skipped outside the outline keep alpha 0.
  std::vector<unsigned char> pixels(LogoWidth * LogoHeight * 4, 0);
  for (int y = 0; y < LogoHeight; ++y)
  {
    for (int x = 0; x < LogoWidth; ++x)
    {
      unsigned char* p = &pixels[4 * (y * LogoWidth + x)];
      double px = x + 0.5;
      double py = y + 0.5;
      if (!InRoundedRect(px, py, LogoWidth, LogoHeight, 8))
      {
        continue;
      }
      const unsigned char* c = InEmblem(style.Shape, px, py) ? style.Foreground : style.Background;
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
      p[3] = 255;
    }
  }
  icon->SetImage(pixels.data(), LogoWidth, LogoHeight, 4);
}
}

vtkOstrelBaseAcknowledgementLogoIcons::vtkOstrelBaseAcknowledgementLogoIcons()
{
  for (int i = 0; i < 5; ++i)
  {
    this->Logos[i] = vtkKWIcon::New();
    Draw(this->Logos[i], Styles[i]);
  }
}

vtkOstrelBaseAcknowledgementLogoIcons::~vtkOstrelBaseAcknowledgementLogoIcons()
{
  for (vtkKWIcon* logo : this->Logos)
  {
    logo->Delete();
  }
}

void vtkOstrelBaseAcknowledgementLogoIcons::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Logos: 5 (" << LogoWidth << "x" << LogoHeight << ")\n";
}
