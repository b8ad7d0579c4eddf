// The start-up sequence: a main form that cannot be created is reported by the exception display
// under the title, no window shows, and the program ends with exit code 0.
#include <gtest/gtest.h>

#include "MessageBoxCatcher.h"
#include "playercommon/Startup.h"
#include "vcl/Forms.h"

namespace {

class TUnreadableForm : public TForm {
  public:
    explicit TUnreadableForm(TComponent* owner) : TForm(owner) { ReadForm("NOSUCHFORM"); }
};

TEST(Startup, AFormThatCannotBeReadIsReportedAndNoWindowShows) {
    MessageBoxCatcher boxes;
    TUnreadableForm* form = nullptr;
    EXPECT_EQ(RunApplication("tonequill98", "tonequill", form), 0);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "Resource NOSUCHFORM not found.");
    EXPECT_EQ(boxes.Seen()[0].caption, "tonequill98");
    EXPECT_EQ(boxes.Seen()[0].icon, "stop");
    EXPECT_EQ(form, nullptr);
    EXPECT_FALSE(AnyWindowShown());
    EXPECT_EQ(Application->ComponentCount(), 0) << "nothing of the form is left";
}

} // namespace
