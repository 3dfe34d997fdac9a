// The parameter node's setters, the module logic, and the library's Tcl
// initialiser on one interpreter called more than once.
#include "vtkOstrelShapeShiftModuleLogicTcl.h"
#include "vtkShapeShiftLogic.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLReader.h"
#include "vtkXDOCSceneXMLWriter.h"
#include "vtkXDOCShapeShiftNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Runs change once on o and returns how many ModifiedEvents it fired. The cast to the node type is
// unchecked, so o must really be a vtkXDOCShapeShiftNode.
int CountModified(vtkObject* o, void (*change)(vtkXDOCShapeShiftNode*))
{
  int count = 0;
  vtkNew<vtkCallbackCommand> cb;
  cb->SetClientData(&count);
  cb->SetCallback([](vtkObject*, unsigned long, void* cd, void*) { ++*static_cast<int*>(cd); });
  unsigned long tag = o->AddObserver(vtkCommand::ModifiedEvent, cb);
  change(static_cast<vtkXDOCShapeShiftNode*>(o));
  // The callback holds the address of the local count, so the observer must go before this
  // function returns.
  o->RemoveObserver(tag);
  return count;
}
}

TEST(XDOCShapeShiftNode, SettersFireModifiedOnlyWhenTheValueChanges)
{
  struct Case
  {
    const char* Name;
    void (*Change)(vtkXDOCShapeShiftNode*);
    int Expected;
  };
  // The rows run in order on one node, so each expected count depends on the state left by the
  // rows above; reordering them changes the results. ModelOutID, for example, goes from null to
  // "out", "out2" and null, one event each, and the second null fires none.
  const Case cases[] = {
    { "ModelID set", [](vtkXDOCShapeShiftNode* n) { n->SetModelID("vtkXDOCModelNode1"); }, 1 },
    { "ModelID same", [](vtkXDOCShapeShiftNode* n) { n->SetModelID("vtkXDOCModelNode1"); }, 0 },
    { "TransformID set", [](vtkXDOCShapeShiftNode* n) { n->SetTransformID("t1"); }, 1 },
    { "TransformID same", [](vtkXDOCShapeShiftNode* n) { n->SetTransformID("t1"); }, 0 },
    { "ModelOutID set", [](vtkXDOCShapeShiftNode* n) { n->SetModelOutID("out"); }, 1 },
    { "ModelOutID other", [](vtkXDOCShapeShiftNode* n) { n->SetModelOutID("out2"); }, 1 },
    { "ModelOutID null", [](vtkXDOCShapeShiftNode* n) { n->SetModelOutID(nullptr); }, 1 },
    { "ModelOutID null again", [](vtkXDOCShapeShiftNode* n) { n->SetModelOutID(nullptr); }, 0 },
    { "TransformFlag set", [](vtkXDOCShapeShiftNode* n) { n->SetTransformFlag(1); }, 1 },
    { "TransformFlag same", [](vtkXDOCShapeShiftNode* n) { n->SetTransformFlag(1); }, 0 },
  };
  vtkNew<vtkXDOCShapeShiftNode> node;
  EXPECT_EQ(node->GetModelID(), nullptr);
  EXPECT_EQ(node->GetTransformFlag(), 0);
  for (const Case& c : cases)
  {
    EXPECT_EQ(CountModified(node, c.Change), c.Expected) << c.Name;
  }
  // These values are what the last row for each setting leaves behind.
  EXPECT_STREQ(node->GetModelID(), "vtkXDOCModelNode1");
  EXPECT_STREQ(node->GetTransformID(), "t1");
  EXPECT_EQ(node->GetModelOutID(), nullptr);
  EXPECT_EQ(node->GetTransformFlag(), 1);

  // The string is changed after the call, so the check passes only if the setter copied the
  // characters instead of keeping the caller's pointer.
  std::string id = "copied";
  node->SetModelID(id.c_str());
  id = "changed";
  EXPECT_STREQ(node->GetModelID(), "copied");
}

TEST(XDOCShapeShiftNode, LivesInTheSceneAndCopies)
{
  vtkNew<vtkXDOCScene> scene;
  // The temporary node is released at the end of this statement, so the scene has to be able to
  // make the class later without the test holding the prototype.
  scene->RegisterNodeClass(vtkNew<vtkXDOCShapeShiftNode>());
  vtkXDOCNode* made = scene->CreateNodeByClass("vtkXDOCShapeShiftNode");
  ASSERT_NE(vtkXDOCShapeShiftNode::SafeDownCast(made), nullptr);
  scene->AddNodeNoNotify(made);
  // Gives up the reference that came with creation. The scene's own reference keeps made valid for
  // the rest of the test.
  made->Delete();
  EXPECT_STREQ(made->GetID(), "vtkXDOCShapeShiftNode1");
  EXPECT_EQ(scene->GetNthNodeByClass(0, "vtkXDOCShapeShiftNode"), made);

  auto* source = vtkXDOCShapeShiftNode::SafeDownCast(made);
  source->SetModelID("a");
  source->SetTransformID("b");
  source->SetModelOutID("c");
  // The value 3 shows that the flag is kept as an integer and not reduced to 0 or 1.
  source->SetTransformFlag(3);
  vtkNew<vtkXDOCShapeShiftNode> copy;
  copy->Copy(source);
  EXPECT_STREQ(copy->GetModelID(), "a");
  EXPECT_STREQ(copy->GetTransformID(), "b");
  EXPECT_STREQ(copy->GetModelOutID(), "c");
  EXPECT_EQ(copy->GetTransformFlag(), 3);
  // Copy carries the parameters but not the ID: the copy was never added to a scene, so its ID
  // stays null.
  EXPECT_EQ(copy->GetID(), nullptr);
}

TEST(ShapeShiftLogic, IsAModuleLogicWithItsRevisionLine)
{
  vtkNew<vtkShapeShiftLogic> logic;
  EXPECT_TRUE(logic->IsA("vtkOstrelModuleLogic"));
  EXPECT_STREQ(logic->GetModuleName(), "ShapeShift");
  std::ostringstream os;
  logic->CollectRevisions(os);
  // The lines run from the base class to the most derived one, so a class added to the chain
  // changes this text.
  EXPECT_EQ(os.str(),
    "vtkOstrelLogic $Revision: 1.0 $\nvtkOstrelModuleLogic $Revision: 1.0 $\n"
    "vtkShapeShiftLogic $Revision: 1.0 $\n");
}

TEST(ShapeShiftLogicTcl, InitialiserIsSafeToCallAgain)
{
  Tcl_Interp* interp = Tcl_CreateInterp();
  ASSERT_EQ(Vtkostrelshapeshiftmodulelogic_Init(interp), TCL_OK);
  // The object p is made after the first initialisation so that the later calls can be checked for
  // leaving existing objects and their values alone.
  ASSERT_EQ(Tcl_Eval(interp, "vtkXDOCShapeShiftNode p; p SetModelID m1; p SetTransformFlag 2"), TCL_OK)
    << Tcl_GetStringResult(interp);
  ASSERT_EQ(Vtkostrelshapeshiftmodulelogic_SafeInit(interp), TCL_OK);
  ASSERT_EQ(Vtkostrelshapeshiftmodulelogic_Init(interp), TCL_OK);
  // Tcl substitutes the brackets from left to right, so l exists by the time the last two commands
  // use it. The results start with "m1 2", the values p was given before the repeated calls, and
  // the llength of 1 shows that the class command is still there.
  ASSERT_EQ(Tcl_Eval(interp,
              "list [p GetModelID] [p GetTransformFlag] [p GetSuperClassName] "
              "[package present vtkOstrelShapeShiftModuleLogic] [package present XDOC] "
              "[package present OstrelBase] [llength [info commands vtkShapeShiftLogic]] "
              "[vtkShapeShiftLogic l] [l GetSuperClassName] [l IsA vtkOstrelModuleLogic]"),
    TCL_OK)
    << Tcl_GetStringResult(interp);
  EXPECT_STREQ(Tcl_GetStringResult(interp), "m1 2 vtkXDOCNode 1.0 1.0 1.0 1 l vtkOstrelModuleLogic 1");
  ASSERT_EQ(Tcl_Eval(interp, "l GetModuleName"), TCL_OK) << "falls through to the module logic";
  EXPECT_STREQ(Tcl_GetStringResult(interp), "ShapeShift");
  Tcl_DeleteInterp(interp);
}

// Writes a node to a file, reads it into a second scene, then reads a file with one bad value.
// ModelOutID is left unset, so the trip also shows that null comes back as null and not as "".
TEST(XDOCShapeShiftNode, ParametersSurviveASceneFileInAFreshScene)
{
  const std::string file = "shapeshift_scene.xml";
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCShapeShiftNode> node;
  node->SetModelID("vtkXDOCModelNode1");
  node->SetTransformID("vtkXDOCLinearTransformNode2");
  node->SetTransformFlag(1);
  scene->AddNode(node);
  vtkNew<vtkXDOCSceneXMLWriter> writer;
  ASSERT_EQ(writer->Write(scene, file.c_str()), 1) << writer->GetErrorText();

  // A fresh scene knows the class once the module's logic has it.
  vtkNew<vtkXDOCScene> fresh;
  vtkNew<vtkShapeShiftLogic> logic;
  logic->SetAndObserveXDOCScene(fresh);
  vtkNew<vtkXDOCSceneXMLReader> reader;
  ASSERT_EQ(reader->Read(fresh, file.c_str()), 1) << reader->GetErrorText();
  // The lookup uses the ID the first scene gave the node, so it also checks that the ID is kept in
  // the file.
  auto* back = vtkXDOCShapeShiftNode::SafeDownCast(fresh->GetNodeByID(node->GetID()));
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->GetModelID(), "vtkXDOCModelNode1");
  EXPECT_STREQ(back->GetTransformID(), "vtkXDOCLinearTransformNode2");
  EXPECT_EQ(back->GetModelOutID(), nullptr);
  EXPECT_EQ(back->GetTransformFlag(), 1);

  // A value the node does not take is named, the rest is read.
  {
    // The inner block closes the stream, and so flushes the text to disk, before the reader opens
    // the same file.
    std::ofstream out(file);
    out << "<XDOCScene version=\"1\">\n<Node class=\"vtkXDOCShapeShiftNode\" id=\"P\">\n"
           "<Property name=\"TransformFlag\" value=\"yes\"/>\n<Property name=\"ModelID\" value=\"M\"/>\n"
           "</Node>\n</XDOCScene>\n";
  }
  // A callback command with no function set does nothing, but while an ErrorEvent observer is
  // present VTK sends the error there instead of printing it.
  vtkNew<vtkCallbackCommand> quiet;
  reader->AddObserver(vtkCommand::ErrorEvent, quiet);
  EXPECT_EQ(reader->Read(fresh, file.c_str()), 0);
  EXPECT_NE(std::string(reader->GetErrorText()).find("line 3: node \"P\": the vtkXDOCShapeShiftNode setting "
                                                     "\"TransformFlag\" does not take \"yes\""),
    std::string::npos)
    << reader->GetErrorText();
  EXPECT_STREQ(vtkXDOCShapeShiftNode::SafeDownCast(fresh->GetNodeByID("P"))->GetModelID(), "M");
  std::remove(file.c_str());
}
