/**
 * @class vtkOstrelBaseAcknowledgementLogoIcons
 * @brief The host's five acknowledgement logos, as icons.
 *
 * Drawn by the class itself (small badges in distinct colours), made once
 * per object. Declaration order of the accessors numbers the logos 1 to 5.
 */
#ifndef vtkOstrelBaseAcknowledgementLogoIcons_h
#define vtkOstrelBaseAcknowledgementLogoIcons_h

#include <vtkObject.h>

class vtkKWIcon;

class vtkOstrelBaseAcknowledgementLogoIcons : public vtkObject
{
public:
  static vtkOstrelBaseAcknowledgementLogoIcons* New();
  vtkTypeMacro(vtkOstrelBaseAcknowledgementLogoIcons, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** 1: the host community. */
  vtkKWIcon* GetCommunityLogo() { return this->Logos[0]; }
  /** 2: the imaging centre. */
  vtkKWIcon* GetImagingCenterLogo() { return this->Logos[1]; }
  /** 3: the research network. */
  vtkKWIcon* GetResearchNetworkLogo() { return this->Logos[2]; }
  /** 4: the therapy centre. */
  vtkKWIcon* GetTherapyCenterLogo() { return this->Logos[3]; }
  /** 5: the host application. */
  vtkKWIcon* GetHostLogo() { return this->Logos[4]; }

protected:
  vtkOstrelBaseAcknowledgementLogoIcons();
  ~vtkOstrelBaseAcknowledgementLogoIcons() override;

  vtkKWIcon* Logos[5];

private:
  vtkOstrelBaseAcknowledgementLogoIcons(const vtkOstrelBaseAcknowledgementLogoIcons&) = delete;
  void operator=(const vtkOstrelBaseAcknowledgementLogoIcons&) = delete;
};

#endif
