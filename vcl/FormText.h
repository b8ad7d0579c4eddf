// The text of a form description: nested objects with their property lines.
//
//   object Form1: TForm1
//     Left = 116
//     Caption = 'tonequill'
//     Font.Style = [fsBold]
//     OnShow = FormShow
//     object Panel1: TPanel
//       ...
//     end
//   end
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Classes.h"

struct TFormObject {
    std::string Name;
    std::string ClassName;
    std::vector<std::pair<std::string, TValue>> Properties; // in the order written
    std::vector<TFormObject> Children;
    int Line = 0;
};

// Parses a whole description; throws EReadError naming the line of the first fault.
TFormObject ParseFormText(std::string_view text);
