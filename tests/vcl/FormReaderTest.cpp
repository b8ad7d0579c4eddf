// Reading forms from their descriptions: what is created, and how a faulty description fails.
#include <gtest/gtest.h>

#include "TestForm.h"
#include "vcl/Application.h"
#include "vcl/FormText.h"

namespace {

// Feeds form descriptions to the parser alone and to a whole form, and checks what comes out or
// how the error reads. The FormText tests pass literals to ParseFormText and look at the returned
// tree of objects. The FormReader tests build a TTestForm from a named resource, so that parsing,
// class lookup and the binding of fields and events run together. Forms are made with Application
// as their owner, so a good one is deleted by its test and a failed one must leave the component
// count as it was.
TEST(FormText, ReadsNestedObjectsAndEveryKindOfValue) {
    const TFormObject root = ParseFormText("object A: TA\n"
                                           "  N = -27\n"
                                           "  S = 'It''s'#13#10'two' + \n   ' lines'\n"
                                           "  I = clAqua\n"
                                           "  E = []\n"
                                           "  F.Style = [fsBold, fsItalic]\n"
                                           "  object B: TB\n  end\n"
                                           "end\n");
    EXPECT_EQ(root.Name, "A");
    EXPECT_EQ(root.ClassName, "TA");
    // Stops the test on a wrong count, because the lines below index the list. The nested object B
    // is not counted here; it goes to Children.
    ASSERT_EQ(root.Properties.size(), 5u);
    EXPECT_EQ(root.Properties[0].second.AsInteger(), -27);
    // The doubled quote reads as one, #13#10 adds a carriage return and a line feed, and the plus
    // sign carries the string on to the next source line.
    EXPECT_EQ(root.Properties[1].second.AsString(), "It's\r\ntwo lines");
    EXPECT_EQ(root.Properties[2].second.AsIdent(), "clAqua");
    EXPECT_TRUE(root.Properties[3].second.items.empty());
    EXPECT_TRUE(root.Properties[4].second.Has("fsItalic"));
    EXPECT_EQ(root.Properties[4].first, "F.Style");
    ASSERT_EQ(root.Children.size(), 1u);
    EXPECT_EQ(root.Children[0].ClassName, "TB");
}

TEST(FormText, FaultsNameTheirLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"object A: TA\n  S = 'open\nend\n", "line 2: unterminated string"},
        {"object A: TA\n  N 5\nend\n", "line 2: '=' expected"},
        {"object A TA\nend\n", "line 1: ':' expected"},
        {"object A: TA\n  N = 1\n", "line 3: a name expected"},
        {"object A: TA\nend\nend\n", "line 3: text after the last 'end'"},
        {"thing A: TA\nend\n", "line 1: 'object' expected"},
        {"object A: TA\n  C = #999\nend\n", "line 2: a character code expected"},
    };
    for (const auto& c : cases) {
        try {
            ParseFormText(c.text);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const EReadError& e) {
            // Looks for a part of the message, since the full text has a prefix such as "Form
            // description, ".
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(FormReader, CreatesComponentsWithTheirPlacesPropertiesFieldsAndEvents) {
    auto* form = new TTestForm(Application, "GOODFORM");
    ASSERT_NE(form->Panel, nullptr);
    EXPECT_EQ(form->Panel->Parent(), form);
    EXPECT_EQ(form->Caption->Parent(), form->Panel);
    EXPECT_EQ(form->Button->Parent(), form->Panel);
    EXPECT_EQ(form->Caption->Caption(), "It's here");
    EXPECT_EQ(form->Caption->Font().Height, -13);
    EXPECT_TRUE(form->Caption->Font().Bold());
    EXPECT_EQ(form->Caption->Font().Name, "MS Sans Serif"); // taken from the form
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_EQ(form->Button->Hint(), "Press");
    // The handler was bound by its name in the description; the counter shows that the click
    // reached this form's method.
    form->Button->Click();
    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(form->FindComponent("Ticker")->Name, "Ticker");
    delete form;
}

// A description nested without end is refused, not read until the stack runs out.
TEST(FormText, ObjectsNestedTooDeepAreRefused) {
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "object A: TPanel\n";
    for (int i = 0; i < 20000; ++i)
        deep += "end\n";
    try {
        ParseFormText(deep);
        ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Form description, line 33: objects nested deeper than 32");
    }
    // The other side of the limit: exactly 32 levels, the root included, must still be read.
    std::string nested;
    for (int i = 0; i < 32; ++i)
        nested += "object A: TPanel\n";
    for (int i = 0; i < 32; ++i)
        nested += "end\n";
    EXPECT_EQ(ParseFormText(nested).Children.size(), 1u) << "32 levels still read";
}

TEST(FormReader, FaultyDescriptionsRaiseClearErrors) {
    const struct {
        const char* resource;
        const char* message;
    } cases[] = {
        {"BADCLASS", "Class TGizmo not found"},
        // A class of the library that this form publishes neither as a field's nor by itself.
        {"UNPUBLISHEDCLASS", "Class TProgressBar not found"},
        {"BADPROPERTY", "Error reading Panel.Colour: Property Colour does not exist"},
        {"BADEVENT", "Error reading Button.OnClick: Invalid property value: no method NoSuchHandler"},
        {"MISSINGFIELD", "The form description has no component"},
        {"BADSYNTAX", "line 2: unterminated string"},
        {"NOSUCHFORM", "Resource NOSUCHFORM not found"},
    };
    for (const auto& c : cases) {
        // Counted anew for each row, so a form left behind by one row does not fail the rows after
        // it.
        const int before = Application->ComponentCount();
        try {
            new TTestForm(Application, c.resource);
            ADD_FAILURE() << "no error for " << c.resource;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Application->ComponentCount(), before) << "a half-read form was left behind";
    }
}

} // namespace
