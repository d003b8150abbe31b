/*
 * Turns one finger's touches into button presses. The menu's listener picks the item under the
 * finger on touch-down, keeps it in active_, shows it selected while the finger is over it, and
 * calls its callback through activate() on a lift inside it. Items update their look in refresh(),
 * called after each change of the enabled or selected flag. active_ does not own the item, so
 * later events check it against the menu's children before using it.
 */
#include "engine/core/Menu.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"

namespace eng {

void MenuItem::setEnabled(bool e) {
    enabled_ = e;
    refresh();
}

void MenuItem::setSelected(bool selected) {
    selected_ = selected;
    refresh();
}

void MenuItem::activate() {
    if (enabled_ && callback_) callback_(this);
}

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                                     Callback cb) {
    auto item = std::make_unique<MenuItemImage>();
    item->setAnchor({0.5f, 0.5f});
    item->setNormalImage(normal);
    item->setPressedImage(pressed);
    item->setCallback(std::move(cb));
    return item;
}

namespace {

// The pictures cover the item's content rectangle from its bottom-left corner.
Sprite* placePicture(Node& item, const std::string& file) {
    auto sprite = Sprite::create(file);
    sprite->setAnchor({0, 0});
    sprite->setPosition(0, 0);
    return item.addChild(std::move(sprite));
}

// An item removed from the menu while a finger rests on it is forgotten, never touched.
bool holds(const Node& menu, const MenuItem* item) {
    // Compares addresses and never reads the item, which may already be destroyed.
    if (!item) return false;
    auto& kids = menu.children();
    return std::any_of(kids.begin(), kids.end(), [item](const std::unique_ptr<Node>& c) { return c.get() == item; });
}

}  // namespace

void MenuItemImage::setNormalImage(const std::string& file) {
    if (normal_)
        normal_->setImage(file);
    else
        normal_ = placePicture(*this, file);
    // The normal picture alone sets the item's size, and so its touch area; the pressed and
    // disabled pictures do not change it.
    setContentSize(normal_->contentSize());
    refresh();
}

void MenuItemImage::setPressedImage(const std::string& file) {
    if (pressed_)
        pressed_->setImage(file);
    else
        pressed_ = placePicture(*this, file);
    refresh();
}

void MenuItemImage::setDisabledImage(const std::string& file) {
    if (disabled_)
        disabled_->setImage(file);
    else
        disabled_ = placePicture(*this, file);
    refresh();
}

// Disabled shows the disabled picture (the normal one when there is none); pressed shows while selected.
void MenuItemImage::refresh() {
    bool showDisabled = !enabled_ && disabled_;
    bool showPressed = enabled_ && selected_ && pressed_;
    if (normal_) normal_->setVisible(!showDisabled && !showPressed);
    if (pressed_) pressed_->setVisible(showPressed);
    if (disabled_) disabled_->setVisible(showDisabled);
}

Menu::Menu() {
    TouchHandlers handlers;
    handlers.swallow = true;
    handlers.began = [this](const Touch& t) {
        if (!enabled_ || !visibleOnScreen()) return false;
        active_ = itemAt(t.location);
        if (!active_) return false;
        active_->setSelected(true);
        return true;
    };
    handlers.moved = [this](const Touch& t) {
        // active_ stays set when the finger slides off, so sliding back selects the item again.
        if (holds(*this, active_)) active_->setSelected(itemAt(t.location) == active_);
    };
    handlers.ended = [this](const Touch& t) {
        MenuItem* item = active_;
        // Cleared before the callback runs, since the callback may change the menu.
        active_ = nullptr;
        if (!holds(*this, item)) return;
        item->setSelected(false);
        // itemAt() skips disabled and hidden items and returns the topmost match, so an item that
        // was disabled or covered by another during the press does not fire.
        if (itemAt(t.location) == item) item->activate();
    };
    handlers.cancelled = [this](const Touch&) {
        if (holds(*this, active_)) active_->setSelected(false);
        active_ = nullptr;
    };
    listener_ = engine().events.addTouchListener(this, std::move(handlers));
}

Menu::~Menu() {
    // The handlers capture this. Node's destructor would also drop the listener, but only after
    // Menu's own members are gone.
    if (hasEngine()) engine().events.remove(listener_);
}

std::unique_ptr<Menu> Menu::create() { return std::make_unique<Menu>(); }

// The topmost visible, enabled item whose box holds the design point WORLD.
MenuItem* Menu::itemAt(Vec2 world) const {
    // boundingBox() is in the parent's space, which for an item is the menu's own space.
    Vec2 local = toNodeSpace(world);
    auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->visible() && item->enabled() && item->boundingBox().contains(local)) return item;
    }
    return nullptr;
}

}  // namespace eng
