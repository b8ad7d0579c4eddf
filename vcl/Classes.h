// The root of the component model: TObject, TComponent (owner of other components, named,
// configured from a form description) and the values and events a form description carries.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SysUtils.h"

class TObject {
  public:
    virtual ~TObject() = default;
};

// An event handler: the form's method bound to it, called with the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// One property value as written in a form description.
struct TValue {
    enum class Kind { Integer, String, Ident, Set };
    Kind kind = Kind::Integer;
    long long integer = 0;
    std::string text;               // String or Ident
    std::vector<std::string> items; // Set members

    int AsInteger() const;
    const std::string& AsString() const;
    const std::string& AsIdent() const;
    bool AsBoolean() const;
    bool Has(const std::string& member) const; // Set membership
};

// The value of an enumeration property: the index of the identifier among `names`, which list
// the enumeration's values in order. Throws EReadError for any other identifier.
template <class TEnum, std::size_t N>
TEnum EnumFromValue(const TValue& value, const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (value.AsIdent() == names[i])
            return static_cast<TEnum>(i);
    throw EReadError("Invalid property value");
}

// One published property of class T: its name in form descriptions, and how a value read there
// sets it. Each class keeps one table of them in its SetProperty.
template <class T> struct TPublishedProperty {
    const char* name;
    void (*set)(T& object, const TValue& value);
};

// Sets the property of that name from the class's table; false when the table has none.
template <class T, std::size_t N>
bool SetPublishedProperty(T& object, const TPublishedProperty<T> (&table)[N], const std::string& name,
                          const TValue& value) {
    for (const TPublishedProperty<T>& property : table)
        if (name == property.name) {
            property.set(object, value);
            return true;
        }
    return false;
}

// For SetEvent overrides: binds handler to slot when name is the event's name.
inline bool BindEvent(const std::string& name, const char* eventName, TNotifyEvent& slot,
                      TNotifyEvent& handler) {
    if (name != eventName)
        return false;
    slot = std::move(handler);
    return true;
}

class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    TComponent* FindComponent(const std::string& name) const;

    // Form-description support. SetProperty throws EReadError for a property the class does not
    // have; SetEvent returns false for an event it does not have. Loaded runs once every component
    // of the form has its properties.
    virtual void SetProperty(const std::string& name, const TValue& value);
    virtual bool SetEvent(const std::string& name, TNotifyEvent handler);
    virtual void Loaded() {}
    // A form description nests `child` in this component's object: a control in its parent, a menu
    // item in its menu. False when this component cannot hold it.
    virtual bool AdoptChild(TComponent* /*child*/) { return false; }

  protected:
    // Destroys the owned components, last-created first.
    void DestroyComponents();

  private:
    TComponent* owner_;
    std::vector<TComponent*> components_; // owned; destroyed last-created first
};
