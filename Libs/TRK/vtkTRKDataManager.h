/**
 * @class vtkTRKDataManager
 * @brief Registers tracker streams in the XDOC scene.
 *
 * Registering a stream of type 0 adds a locator model (a thin cylinder of
 * height 100 along Y with a small sphere marking the tip at (0, -50, 0)), its
 * display node and a linear transform node that the model lies under, and
 * returns the model node's ID, which names the stream from then on. Moving
 * the locator means changing that transform node's matrix; the manager does
 * not keep the nodes, the scene does.
 */
#ifndef vtkTRKDataManager_h
#define vtkTRKDataManager_h

#include <vtkObject.h>

#include <string>

class vtkXDOCScene;

class vtkTRKDataManager : public vtkObject
{
public:
  static vtkTRKDataManager* New();
  vtkTypeMacro(vtkTRKDataManager, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Revision text of this class. */
  static constexpr const char* RevisionText = "$Revision: 1.0 $";

  /** The scene streams are registered in (counted reference, may be null). */
  virtual void SetXDOCScene(vtkXDOCScene* scene);
  vtkGetObjectMacro(XDOCScene, vtkXDOCScene);

  /**
   * Registers a stream: type 0 adds the locator model, its display node and
   * its transform node to the scene and returns the model node's ID. Any
   * other type, or no scene, registers nothing and returns "". So does a
   * manager whose libTRKLocatorGeometry.so (the needle's geometry, opened at
   * the first registration) cannot be opened, with an error report. The text
   * belongs to the manager and stays valid until the next call.
   */
  const char* RegisterStream(int streamType);

protected:
  vtkTRKDataManager();
  ~vtkTRKDataManager() override;

  vtkXDOCScene* XDOCScene;
  std::string StreamID;

private:
  // Number in the next model's name; shared by all managers so that the
  // names stay distinct within a process.
  static int index;

  vtkTRKDataManager(const vtkTRKDataManager&) = delete;
  void operator=(const vtkTRKDataManager&) = delete;
};

#endif
