#pragma once

#include "editor/lcd/LCDDisplayComboBox.h"
#include "editor/lcd/LCDDisplayComp.h"
#include "editor/lcd/LCDDisplayNumberBox.h"
#include "editor/lcd/LCDPictures.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "plugin_core/processor/AnalogPluginProcessor.h"
#include "ui_kit/controls/ResourcePictures.h"
#include "ui_kit/overlays/ExtendedCompMappingManager.h"

#include "tests/support/GeneratedResources.h"
#include "tests/support/GuiTestKit.h"
#include "tests/support/ProcessorWaits.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

namespace quorlin::test
{
/** Design size of the LCD pages: the display picture at 1x. */
constexpr int kLcdWidth = 1100;
constexpr int kLcdHeight = 180;

/** The message loop for a fixed time: lets what was posted arrive. */
inline void pump (int milliseconds = 30)
{
    pumpFor (milliseconds);
}

/** An editor's overlay registry for the length of a test, emptied and deleted at the end as the
    editor that owns one does when it closes. */
class ScopedOverlayRegistry
{
public:
    ScopedOverlayRegistry() : registry (ExtendedCompMappingManager::createInstance()) {}
    ~ScopedOverlayRegistry()
    {
        registry->clearRegisteredComponents();
        ExtendedCompMappingManager::deleteInstance (registry);
    }

    ExtendedCompMappingManager& operator*() const noexcept { return *registry; }
    ExtendedCompMappingManager* operator->() const noexcept { return registry; }

private:
    ExtendedCompMappingManager* registry;
};

/** A real top-level window on the X server holding one component at its top-left corner. */
class DesktopWindow
{
public:
    DesktopWindow (juce::Component& content, int width, int height)
    {
        window.setOpaque (true);
        window.setSize (width, height);
        window.addAndMakeVisible (content);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);
        pumpUntil ([this] { return window.isShowing() && window.getPeer() != nullptr; }, 5000);
    }

    ~DesktopWindow()
    {
        window.removeFromDesktop();
        window.removeAllChildren();
    }

    juce::Component& getComponent() noexcept { return window; }
    juce::ComponentPeer* getPeer() const { return window.getPeer(); }

private:
    struct Background : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff16181b)); }
    };

    Background window;
};

/** The main mouse on one window, driven through its peer (see PeerMouse). Points are in the
    given component's own coordinates. */
class Mouse
{
public:
    explicit Mouse (DesktopWindow&) {}

    void moveTo (juce::Component& component, juce::Point<float> point) { PeerMouse::moveTo (component, point); }
    void press (juce::Component& component, juce::Point<float> point)
    {
        // Far apart in time from the last press: never a double click.
        PeerMouse::send (component, point, juce::ModifierKeys::leftButtonModifier, PeerMouse::kGesturePauseMs);
    }
    void dragTo (juce::Component& component, juce::Point<float> point)
    {
        PeerMouse::send (component, point, juce::ModifierKeys::leftButtonModifier);
    }
    void release (juce::Component& component, juce::Point<float> point) { PeerMouse::send (component, point, {}); }

    /** Press at `from`, move in `steps` steps to `to`, release there. */
    void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps = 8)
    {
        PeerMouse::drag (component, from, to, steps);
    }

    void click (juce::Component& component, juce::Point<float> point) { PeerMouse::click (component, point); }
    void click (juce::Component& component) { PeerMouse::click (component); }
};

/** Counts what a processor tells its host: value changes and gestures, per parameter index. */
struct HostObserver : juce::AudioProcessorListener
{
    explicit HostObserver (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostObserver() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        ++changes[index];
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        ++begins[index];
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ++ends[index];
    }

    int totalChanges() const
    {
        int total = 0;
        for (const auto& entry : changes)
            total += entry.second;
        return total;
    }

    juce::AudioProcessor& processor;
    std::map<int, int> changes, begins, ends;
};

/** The field or list of a page bound to `id` (found by its mapping overlay's name). */
template <typename Widget = LCDDisplayNumberBox>
Widget* findWidget (const LCDDisplayComp& page, const juce::String& id)
{
    for (const auto& widget : page.getWidgets())
        if (auto* typed = dynamic_cast<Widget*> (widget.get()))
            if (auto* overlay = typed->getMappingOverlay();
                overlay != nullptr && overlay->getMappingName() == id)
                return typed;
    return nullptr;
}

/** The text a slider's text box shows. */
inline juce::String shownText (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getText();
    return {};
}

/** A field bound to a parameter: a value the host sets, and one the page sets. */
struct FieldCase
{
    const char* key;
    const char* id;
    float fromHost;
    double fromPage;
};

/** A real synth processor over a generated resources folder (the display's pictures), an
    editor's overlay registry, and the pages made on them. */
class LcdPageTest : public ::testing::Test
{
protected:
    /** Must come first: the processor reads the resources root when it is built. The pages
        read the display's pictures only. */
    struct ResourcesRoot
    {
        ResourcesRoot()
        {
            EXPECT_TRUE (GeneratedDisplayResources::isComplete());
            ResourceLocator::setResourcesRootForTesting (GeneratedDisplayResources::root());
        }
        ~ResourcesRoot() { ResourceLocator::setResourcesRootForTesting ({}); }
    };

    /** The page laid out as the synth panel does, at scale 1 on the display's design size. */
    template <typename Page> std::unique_ptr<Page> makePage (const juce::String& key)
    {
        auto page = std::make_unique<Page> (key, processor, *overlays);
        layOut (*page, kLcdWidth, kLcdHeight);
        return page;
    }

    /** The display's glass, decoded once per resources folder: the panel hands it to its pages. */
    static juce::Image displayGlass()
    {
        static std::map<juce::String, juce::Image> decoded;
        const auto file = ResourcePictures::resolve (LCDPictures::kBackground);
        auto& picture = decoded[file.getFullPathName()];
        if (!picture.isValid())
            picture = ResourcePictures::read (file);
        return picture;
    }

    /** The panel's part: the page's areas, bounds and glass. */
    static void layOut (LCDDisplayComp& page, int width, int height)
    {
        page.setBackgroundPicture (displayGlass());
        page.setDesignArea ({0.0f, 0.0f, (float)kLcdWidth, (float)kLcdHeight});
        page.setCurrentArea ({0.0f, 0.0f, (float)width, (float)height});
        page.setBounds (0, 0, width, height);
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        return *processor.getParametersById().at (id);
    }
    float valueOf (const juce::String& id) { return processor.getParameterValue (id); }

    /** As a host's automation sets it. */
    void setParameter (const juce::String& id, float plainValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    /** As the processor tells the editor after a change, a load or a restore. */
    void refresh()
    {
        auto& value = processor.getRefreshValue();
        value = !(bool)value.getValue();
        pump();
    }

    /** The page's field for `c.id` shows what the host sets and writes what the page sets. */
    void expectBoundBothWays (const LCDDisplayComp& page, const FieldCase& c)
    {
        auto* field = findWidget (page, c.id);
        ASSERT_NE (nullptr, field) << c.id;

        setParameter (c.id, c.fromHost);
        EXPECT_NEAR (c.fromHost, field->getSlider().getValue(), 1e-3) << c.id;

        field->getSlider().setValue (c.fromPage, juce::sendNotificationSync);
        EXPECT_NEAR (c.fromPage, valueOf (c.id), 1e-3) << c.id;
    }

    /** Every parameter's normalised value, by ID. */
    std::map<juce::String, float> snapshotParameters()
    {
        std::map<juce::String, float> values;
        for (const auto& [id, p] : processor.getParametersById())
            values[id] = p->getValue();
        return values;
    }

    ResourcesRoot resourcesRoot;
    AnalogPluginProcessor processor;
    ScopedOverlayRegistry overlays;
};
} // namespace quorlin::test
