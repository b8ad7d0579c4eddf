// Reading a form from its description: the components are created in the order written, each
// gets its name, its parent, its properties and its events, and the form's published fields
// are bound to them; once all exist, references between them are resolved and each is told
// that it has been loaded.
#include <algorithm>

#include "FormText.h"
#include "Forms.h"
#include "Menus.h"
#include "Resources.h"

// Serves a single Read: popupMenus_ collects references while the tree is walked, and they are
// resolved once at the end.
class TFormReader {
  public:
    explicit TFormReader(TForm& form) : form_(form) {}

    void Read(const TFormObject& root) {
        form_.Name = root.Name;
        ApplyProperties(form_, root);
        for (const TFormObject& child : root.Children)
            ReadComponent(child, form_);
        ResolvePopupMenus();
        // Missing components are reported before any Loaded runs, so Loaded can count on the
        // form's fields being bound.
        CheckFieldsBound();
        for (int i = 0; i < form_.ComponentCount(); ++i)
            form_.Components(i)->Loaded();
    }

  private:
    void ReadComponent(const TFormObject& object, TComponent& container) {
        const auto published = form_.classes_.find(object.ClassName);
        if (published == form_.classes_.end())
            throw EReadError("Class " + object.ClassName + " not found");
        // The form is passed to every component as its owner, however deep it is nested; the
        // container only adopts it.
        TComponent* component = published->second(&form_);
        component->Name = object.Name;
        // The form may decline a child without an error. Any other container that declines one
        // ends the reading.
        if (!container.AdoptChild(component) && &container != &form_)
            throw EReadError(container.Name + " cannot hold " + object.Name);
        // BindField looks the component up by Name, so the name has to be set by now.
        form_.BindField(component);
        ApplyProperties(*component, object);
        for (const TFormObject& child : object.Children)
            ReadComponent(child, *component);
    }

    void ApplyProperties(TComponent& component, const TFormObject& object) {
        for (const auto& [name, value] : object.Properties) {
            try {
                ApplyProperty(component, name, value);
            } catch (const EReadError& e) {
                // Adds the place to the message, as in "Error reading Panel1.Width: ...".
                // Exceptions of other types pass through unchanged.
                throw EReadError("Error reading " + object.Name + "." + name + ": " + e.what());
            }
        }
    }

    void ApplyProperty(TComponent& component, const std::string& name, const TValue& value) {
        // Any property whose name begins with "On" is taken for an event. FindMethod throws by
        // itself when the form has no method of the given name.
        if (name.rfind("On", 0) == 0) {
            if (!component.SetEvent(name, form_.FindMethod(value.AsIdent())))
                throw EReadError("Property " + name + " does not exist");
        } else if (name == "PopupMenu" && dynamic_cast<TControl*>(&component)) {
            // The menu may be written further down than the control, so only its name is kept for
            // now.
            popupMenus_.emplace_back(static_cast<TControl*>(&component), value.AsIdent());
        } else {
            component.SetProperty(name, value);
        }
    }

    void ResolvePopupMenus() {
        for (const auto& [control, menuName] : popupMenus_) {
            // The cast gives null both for a missing component and for one that is not a pop-up
            // menu, so one check covers both.
            control->SetPopupMenu(dynamic_cast<TPopupMenu*>(form_.FindComponent(menuName)));
            if (!control->PopupMenu())
                throw EReadError("Error reading " + control->Name + ".PopupMenu: no menu " + menuName);
        }
    }

    void CheckFieldsBound() const {
        for (const auto& [name, bind] : form_.fields_)
            if (std::find(form_.boundFields_.begin(), form_.boundFields_.end(), name) ==
                form_.boundFields_.end())
                throw EReadError("The form description has no component " + name);
    }

    TForm& form_;
    std::vector<std::pair<TControl*, std::string>> popupMenus_;
};

void TForm::ReadForm(const std::string& resourceName) {
    // The whole text is parsed before the form is touched: a syntax error leaves the form as it
    // was.
    const TFormObject root = ParseFormText(FindResourceData(resourceName, "DFM"));
    TFormReader(*this).Read(root);
}
