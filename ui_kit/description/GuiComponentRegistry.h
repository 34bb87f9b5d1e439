#pragma once

#include "ui_kit/description/GuiXmlParser.h"
#include "ui_kit/description/ImageFrameSet.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class ResizableImageComponent;

/*  The processor-side half of the data-driven synth panel.

    The processor owns one registry for its whole life; editors come and go around it. The
    registry keeps its own copy of the parsed GUI description, refers to the processor's host
    parameters by ID, remembers the image controls of the current editor by name, and keeps the
    picture frames every knob, fader and button showed last, prepared for the size they were
    drawn at, so that an editor opened again at that size shows them at once.

    The kept frames are shared, not copied: a second processor of the process showing the same
    pictures at the same size gets the maps the first prepared (SharedFrameCache). Only what was
    drawn is kept: one resolution at one size per control. The registry holds its maps until a
    control of its stores newer ones, or for its processor's life; when the last registry
    holding a map goes, the map goes.

    Threads: everything runs on the message thread except storeImageFrames, which the picture
    loader threads call. The frame cache is guarded by its own lock; a loader fills a map of its
    own and hands it over whole, so no reader ever sees a partly loaded set.
*/
class GuiComponentRegistry
{
public:
    using ParameterMap = std::map<juce::String, juce::RangedAudioParameter*>;

    /** Makes the control for a record's style (1 to 8, except 4) with the given name, reading its
        settings from the registry; the caller owns the result. Installed by the image-control
        code (setControlFactory). */
    using ControlFactory = std::function<ResizableImageComponent*(
        std::int32_t style, const juce::String& name, GuiComponentRegistry&)>;

    /** `parametersById` is the processor's map and must outlive the registry. Message thread. */
    explicit GuiComponentRegistry (ParameterMap& parametersById);

    /** Replaces the registry's description with a copy of the given parser's records. Message
        thread, before any control is created. */
    void setParser (const GuiXmlParser& parser);

    /** Creates the control for the record's style, registers it under `name` (replacing an earlier
        entry) and returns it; the caller owns it. Styles 0, 4 and codes outside 1 to 8 make
        nothing and return null, as does every style while no factory is installed. Message
        thread. */
    ResizableImageComponent* createComponent (const juce::String& name, const ComponentData& record);

    /** The control registered under `name`, or null. Message thread. */
    ResizableImageComponent* getComponent (const juce::String& name) const;

    /** Drops every entry that refers to `control`; a control calls it as it is destroyed, so
        the registry, which outlives the editors, never hands out a deleted control. Message
        thread. */
    void forgetComponent (const ResizableImageComponent* control);

    /** Stores `frames` under `name`, replacing a set kept under that name: a control stores
        each whole set it shows (an empty map when nothing loaded). Any thread. */
    void storeImageFrames (const juce::String& name, ImageFrameSet frames);

    /** The set cached under `name` (sharing its frames), or an empty set. Any thread. */
    ImageFrameSet getImageFrames (const juce::String& name) const;

    /** Holds single pictures an editor read through the shared cache (the display's glass) for
        the processor's life, so that an editor opened again finds them decoded instead of
        reading them again. Message thread. */
    void keepPictures (const std::vector<SharedFrames>& pictures);

    /** Holds the pictures `owner` (a control's name, or the keyboard, panel or editor) last
        prepared for its size on screen, replacing what it held before for that owner, so that
        an editor opened again at the same size finds them ready instead of rescaling them.
        Message thread. */
    void keepPrepared (const juce::String& owner, SharedFrames prepared);

    /** The registry's description; read-only after setParser. Any thread. */
    const GuiXmlParser& getGuiXmlParser() const noexcept { return guiXmlParser; }

    /** The processor's host parameters by ID; read-only after construction. Any thread. */
    ParameterMap& getParametersById() const noexcept { return *parametersById; }

    /** Installs the process-wide control factory used by createComponent (an empty function
        removes it). Message thread, before the first editor is built. */
    static void setControlFactory (ControlFactory factory);

private:
    ParameterMap* parametersById;
    GuiXmlParser guiXmlParser;
    std::map<juce::String, ResizableImageComponent*> components;

    mutable std::mutex imageFramesLock;
    std::map<juce::String, ImageFrameSet> imageFrames;

    std::set<SharedFrames> keptPictures;
    std::map<juce::String, SharedFrames> keptPrepared;

    JUCE_DECLARE_NON_COPYABLE (GuiComponentRegistry)
};
