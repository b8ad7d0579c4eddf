/*
 * Reads the typed values of a form description and keeps the tree of component ownership. Each
 * TValue accessor accepts only its own kind and throws EReadError otherwise. A component enters
 * its owner's list when constructed and takes itself out when destroyed, so either may be deleted
 * first. The base SetProperty and SetEvent end the chain of overrides for names no class
 * recognised.
 */
#include "Classes.h"

#include <algorithm>
#include <strings.h>

static EReadError InvalidValue() {
    return EReadError("Invalid property value");
}

int TValue::AsInteger() const {
    if (kind != Kind::Integer)
        throw InvalidValue();
    return static_cast<int>(integer);
}

const std::string& TValue::AsString() const {
    if (kind != Kind::String)
        throw InvalidValue();
    return text;
}

const std::string& TValue::AsIdent() const {
    if (kind != Kind::Ident)
        throw InvalidValue();
    return text;
}

bool TValue::AsBoolean() const {
    // Case is ignored, so TRUE and true both count; other identifiers and other kinds reach the
    // throw.
    if (kind == Kind::Ident && strcasecmp(text.c_str(), "True") == 0)
        return true;
    if (kind == Kind::Ident && strcasecmp(text.c_str(), "False") == 0)
        return false;
    throw InvalidValue();
}

bool TValue::Has(const std::string& member) const {
    if (kind != Kind::Set)
        throw InvalidValue();
    return std::find(items.begin(), items.end(), member) != items.end();
}

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // With the owner cleared, the destructor does not search this list again. The loop rereads
        // the list each time, because a destructor may delete a sibling too.
        last->owner_ = nullptr;
        delete last;
    }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    for (TComponent* c : components_)
        if (strcasecmp(c->Name.c_str(), name.c_str()) == 0)
            return c;
    return nullptr;
}

void TComponent::SetProperty(const std::string& name, const TValue&) {
    throw EReadError("Property " + name + " does not exist");
}

bool TComponent::SetEvent(const std::string&, TNotifyEvent) {
    return false;
}
