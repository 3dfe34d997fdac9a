/*
 * Shows text that the operator cannot edit, with a scrollbar beside it. SetText stores the raw
 * text and calls Render, which empties the Tk widget and fills it again, using the runs from
 * ParseMarks when QuickFormatting is on. CreateWidget defines the tags for those runs and ends
 * with Render, so text set earlier appears. QuickFormatting is read during Render, so set it
 * before the text.
 */
#include "vtkKWText.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKWText);

vtkKWText::vtkKWText() = default;
vtkKWText::~vtkKWText() = default;

// Scans once from left to right: "a **b** c" gives "a ", "b" tagged bold, and " c". Marks do not
// nest; the inside of one is taken literally.
void vtkKWText::ParseMarks(const std::string& text,
  std::vector<std::pair<std::string, std::string>>& runs, std::vector<std::string>& addresses)
{
  runs.clear();
  addresses.clear();
  std::string plain;
  // Plain characters collect in one run until a mark or the end; empty runs are not added.
  auto flush = [&]() {
    if (!plain.empty())
    {
      runs.emplace_back(plain, "");
      plain.clear();
    }
  };
  size_t i = 0;
  while (i < text.size())
  {
    if (text.compare(i, 2, "**") == 0)
    {
      size_t end = text.find("**", i + 2);
      // Without a closing pair, control falls through to the plain-text step, which keeps the
      // asterisk and moves on by one character.
      if (end != std::string::npos)
      {
        flush();
        runs.emplace_back(text.substr(i + 2, end - i - 2), "bold");
        i = end + 2;
        continue;
      }
    }
    else if (text.compare(i, 2, "<a") == 0 && i + 2 < text.size() &&
      (text[i + 2] == '>' || text[i + 2] == ' '))
    {
      // Reached only when '>' or a space follows "<a", so "<abbr>" stays plain text.
      size_t open = text.find('>', i);
      size_t close = open == std::string::npos ? open : text.find("</a>", open + 1);
      if (close != std::string::npos)
      {
        std::string attributes = text.substr(i + 2, open - i - 2);
        std::string caption = text.substr(open + 1, close - open - 1);
        // The caption serves as address unless a complete href="..." is found; 6 is the length of
        // its opening part. <a href="x">y</a> gives caption y and address x.
        std::string address = caption;
        size_t href = attributes.find("href=\"");
        if (href != std::string::npos)
        {
          size_t endQuote = attributes.find('"', href + 6);
          if (endQuote != std::string::npos)
          {
            address = attributes.substr(href + 6, endQuote - href - 6);
          }
        }
        flush();
        runs.emplace_back(caption, "link");
        addresses.push_back(address);
        i = close + 4;
        continue;
      }
    }
    plain += text[i];
    ++i;
  }
  flush();
}

void vtkKWText::CreateWidget()
{
  this->Superclass::CreateWidget();
  std::string t = this->GetTextWidgetName();
  std::string sb = this->PartName("vsb");
  this->Call({ "text", t, "-font", "TkDefaultFont", "-wrap", "word", "-height", std::to_string(this->Height), "-width",
    std::to_string(this->Width), "-relief", "flat", "-borderwidth", "1", "-highlightthickness", "0",
    "-yscrollcommand", sb + " set" });
  this->Call({ "ttk::scrollbar", sb, "-orient", "vertical", "-command", t + " yview" });
  // Packed before the text, so the scrollbar keeps its space when the window gets narrow.
  this->Call({ "pack", sb, "-side", "right", "-fill", "y" });
  this->Call({ "pack", t, "-side", "left", "-fill", "both", "-expand", "1" });
  // Run as a script because the bracketed parts need Tcl's substitution. The appended -weight
  // overrides the one that "font actual" lists.
  this->EvaluateScript((t + " tag configure bold -font [concat [font actual TkDefaultFont] -weight bold]")
                         .c_str());
  this->Call({ t, "tag", "configure", "link", "-foreground", "#1a4fb0", "-underline", "1" });
  this->Call({ t, "tag", "bind", "link", "<Enter>", t + " configure -cursor hand2" });
  this->Call({ t, "tag", "bind", "link", "<Leave>", t + " configure -cursor {}" });
  this->Render();
}

void vtkKWText::Render()
{
  if (!this->IsCreated())
  {
    return;
  }
  std::string t = this->GetTextWidgetName();
  // Tk ignores insertions and deletions in a disabled text widget, so it is opened for the update
  // and closed again at the end.
  this->Call({ t, "configure", "-state", "normal" });
  this->Call({ t, "delete", "1.0", "end" });
  if (this->QuickFormatting)
  {
    std::vector<std::pair<std::string, std::string>> runs;
    std::vector<std::string> addresses;
    ParseMarks(this->Text, runs, addresses);
    int link = 0;
    for (const auto& run : runs)
    {
      if (run.second == "link")
      {
        // The shared tag "link" gives the look, and the numbered one, from "link:0" on, tells the
        // links apart.
        std::string tag = "link:" + std::to_string(link);
        this->Call({ t, "insert", "end", run.first, "link " + tag });
        this->Call({ t, "tag", "configure", tag, "-underline", "1" });
        ++link;
      }
      else
      {
        this->Call({ t, "insert", "end", run.first, run.second });
      }
    }
  }
  else
  {
    this->Call({ t, "insert", "end", this->Text });
  }
  this->Call({ t, "configure", "-state", "disabled" });
}

void vtkKWText::SetText(const char* text)
{
  this->Text = text ? text : "";
  this->Render();
  this->Modified();
}

void vtkKWText::SetHeight(int height)
{
  // Values below 1 are ignored, not clamped; SetWidth does the same.
  if (height == this->Height || height < 1)
  {
    return;
  }
  this->Height = height;
  if (this->IsCreated())
  {
    this->Call({ this->GetTextWidgetName(), "configure", "-height", std::to_string(height) });
  }
  this->Modified();
}

void vtkKWText::SetWidth(int width)
{
  if (width == this->Width || width < 1)
  {
    return;
  }
  this->Width = width;
  if (this->IsCreated())
  {
    this->Call({ this->GetTextWidgetName(), "configure", "-width", std::to_string(width) });
  }
  this->Modified();
}

void vtkKWText::UpdateEnableState()
{
  this->Superclass::UpdateEnableState();
  // The Tk widget stays in state "disabled" to be read-only, so the enable state is shown by
  // colour instead.
  if (this->IsCreated())
  {
    this->Call({ this->GetTextWidgetName(), "configure", "-foreground",
      this->Enabled ? "black" : "gray50" });
  }
}

void vtkKWText::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Text: " << this->Text << "\n";
  os << indent << "QuickFormatting: " << this->QuickFormatting << "\n";
}
