#pragma once
// Menus: a one-by-one, swallowing listener that claims a touch only on a visible, enabled item and
// fires the item on a lift inside it. The listener is registered when the menu is made, so removing
// all listeners silences menus too.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Events.h"

namespace eng {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Pressed state while a finger rests on it.
    virtual void setSelected(bool selected);
    bool selected() const { return selected_; }
    void activate();

protected:
    virtual void refresh() {}
    bool enabled_ = true;
    bool selected_ = false;

private:
    Callback callback_;
};

// An item showing a normal, a pressed and (optional) a disabled picture.
class MenuItemImage : public MenuItem {
public:
    static std::unique_ptr<MenuItemImage> create(const std::string& normal, const std::string& pressed,
                                                 Callback cb = {});
    void setNormalImage(const std::string& file);
    void setPressedImage(const std::string& file);
    void setDisabledImage(const std::string& file);
    Sprite* normal() const { return normal_; }
    Sprite* pressed() const { return pressed_; }

protected:
    void refresh() override;

private:
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
};

class Menu : public Node {
public:
    Menu();
    ~Menu() override;
    static std::unique_ptr<Menu> create();
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

private:
    MenuItem* itemAt(Vec2 world) const;
    ListenerId listener_;
    MenuItem* active_ = nullptr;
    bool enabled_ = true;
};

}  // namespace eng
