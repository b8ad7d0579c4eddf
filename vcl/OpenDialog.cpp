#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Window.H>
#include <algorithm>
#include <sstream>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "Dialogs.h"
#include "Scaling.h"
#include "detail/ToolkitPreferences.h"
#include "detail/TypedFileName.h"

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// "*.mid; *.rmi" -> "*.{mid,rmi}"; "*.*" -> "*" (which also shows files without an extension).
std::string ChooserPattern(const std::string& masks) {
    std::vector<std::string> extensions;
    for (const std::string& mask : Split(masks, ';')) {
        const std::string m = Trim(mask);
        if (m == "*.*" || m == "*")
            return "*";
        extensions.push_back(m.rfind("*.", 0) == 0 ? m.substr(2) : m);
    }
    if (extensions.size() == 1)
        return "*." + extensions.front();
    std::string joined;
    for (const std::string& e : extensions)
        joined += (joined.empty() ? "" : ",") + e;
    return "*.{" + joined + "}";
}

bool IsFile(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// FLTK's chooser is laid out for 96 dots per inch: every part's place and size are scaled (within
// the window, where FLTK keeps every widget's place, groups' too), in a window scaled alike and kept
// on the screen; its text takes FL_NORMAL_SIZE, scaled already.
void ScaleChildren(Fl_Group& group) {
    for (int i = 0; i < group.children(); ++i) {
        Fl_Widget* child = group.child(i);
        // The widget's own place only: a group's resize would move its children again.
        child->Fl_Widget::resize(Scaled(child->x()), Scaled(child->y()), Scaled(child->w()),
                                 Scaled(child->h()));
        if (Fl_Group* inner = child->as_group()) {
            ScaleChildren(*inner);
            inner->init_sizes();
        }
    }
}

void ScaleLayout(Fl_Window& window) {
    if (ScreenScale() == 1)
        return;
    Fl_Widget* resizable = window.resizable();
    window.resizable(nullptr);
    ScaleChildren(window);
    const int w = Scaled(window.w()), h = Scaled(window.h());
    window.size_range(w / 2, h / 2);
    window.resize(std::max(0, std::min(window.x(), Fl::w() - w)),
                  std::max(0, std::min(window.y(), Fl::h() - h)), w, h);
    window.init_sizes();
    window.resizable(resizable);
}

} // namespace

std::string ChooserFilter(const std::string& filter) {
    const std::vector<std::string> parts = Split(filter, '|');
    std::string result;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        result += (result.empty() ? "" : "\t") + parts[i] + " (" + ChooserPattern(parts[i + 1]) + ")";
    return result;
}

// FLTK's own chooser, not the desktop's: the GTK dialog runs only GTK's loop, and timers would
// stop while it is open.
bool TOpenDialog::Execute() {
    const std::string filter = ChooserFilter(Filter);
    // The chooser opens its preferences with the first chooser made: kept in memory, it remembers
    // its folders for the run only.
    static bool preferencesOpen = false;
    if (!std::exchange(preferencesOpen, true))
        OpenToolkitPreferencesInMemory(
            [] { Fl_File_Chooser(nullptr, nullptr, Fl_File_Chooser::SINGLE, nullptr); });
    Fl_File_Chooser chooser(nullptr, filter.c_str(), Fl_File_Chooser::SINGLE, Title.c_str());
    ScaleLayout(*chooser.previewButton->window());
    chooser.filter_value(FilterIndex - 1);
    chooser.preview(0);
    if (!FileName.empty())
        chooser.value(FileName.c_str()); // its folder, with the file selected
    const TypedFileName typing(chooser);
    for (;;) {
        chooser.show();
        while (chooser.shown())
            Fl::wait();
        if (chooser.count() == 0 || chooser.value() == nullptr)
            return false;
        FilterIndex = chooser.filter_value() + 1;
        if (!FileMustExist || IsFile(chooser.value()))
            break;
    }
    FileName = chooser.value();
    return true;
}

void TOpenDialog::SetProperty(const std::string& name, const TValue& value) {
    using D = TOpenDialog;
    static constexpr TPublishedProperty<D> published[] = {
        {"Title", [](D& d, const TValue& v) { d.Title = v.AsString(); }},
        {"Filter", [](D& d, const TValue& v) { d.Filter = v.AsString(); }},
        {"FilterIndex", [](D& d, const TValue& v) { d.FilterIndex = v.AsInteger(); }},
        {"Options", [](D& d, const TValue& v) { d.FileMustExist = v.Has("ofFileMustExist"); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
        TComponent::SetProperty(name, value);
}
