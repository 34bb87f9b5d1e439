#include "editor/panel/MainComponent.h"

#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/ProcessorGuiResources.h"
#include "ui_kit/controls/ResizableImageButtonComp.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/overlays/ExtendedCompMappingManager.h"

namespace
{
const juce::String kPitchBendId{"PitchBend"};
const juce::String kOverlaySuffix{"_Overlay"};
} // namespace

MainComponent::MainComponent (KQPluginCore::AudioProcessorBase& processorToUse,
                              juce::Rectangle<float> designRectangle)
    : overlayRegistry (ExtendedCompMappingManager::createInstance()), designArea (designRectangle),
      midiHeader (processorToUse, *this), mappingHeader (processorToUse, *this), processor (&processorToUse),
      tooltipHelper (processorToUse, &statusBar), tooltipWindow (this, tooltipHelper)
{
    for (size_t k = 0; k < macroAssignFlags.size(); ++k)
        macroAssignFlagList[k] = &macroAssignFlags[k];

    createControls();

    if (auto* pitchWheel = findControl (kPitchBendId))
        if (!pitchWheel->isButton())
            makeSpringBack (*pitchWheel->getSlider());
}

MainComponent::~MainComponent()
{
    buttonAttachments.clear();
    sliderAttachments.clear();
    radioAttachments.clear();

    // Overlays first: each refers to the knob below it.
    std::vector<ResizableImageComponent*> targets;
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    {
        if (dynamic_cast<ResizableImageOverlayComp*> (*it) != nullptr)
            delete *it;
        else
            targets.push_back (*it);
    }
    for (auto* control : targets)
        delete control;

    controls.clear();
    controlsByParameter.clear();
    overlaysByParameter.clear();
    radioGroups.clear();
    buttonControls.clear();

    // The LCD overlays belong to the pages, which the concrete panel has deleted by now.
    overlayRegistry->clearRegisteredComponents();
    ExtendedCompMappingManager::deleteInstance (overlayRegistry);
}

void MainComponent::createControls()
{
    auto& resources = ProcessorGuiResources::of (*processor);
    auto& registry = resources.getComponentRegistry();
    const auto& parser = resources.getGuiXmlParser();

    // A copy: the registry's description stays as it is whatever the controls do.
    const auto description = parser.dataMap;
    for (const auto& [name, record] : description)
    {
        auto* control = registry.createComponent (name, record);
        if (control == nullptr)
            continue;

        addAndMakeVisible (control);
        control->setDesignArea (designArea);
        // The description is walked in name order, and a multimap enters an equal key after the
        // ones there: the controls of one parameter stay in their names' order.
        controlsByParameter.emplace (record.param, control);
        controls.push_back (control);

        if (!control->getWantsOverlay())
            continue;

        auto* overlay = new ResizableImageOverlayComp (name + kOverlaySuffix, &parser, &registry);
        // Shown by the mapping views only.
        addChildComponent (overlay);
        overlay->setDesignArea (designArea);
        overlaysByParameter.emplace (overlay->getParam(), overlay);
        controls.push_back (overlay);
        control->setOverlay (overlay);
        overlay->setTarget (control);
    }
}

void MainComponent::makeSpringBack (juce::Slider& slider)
{
    auto* target = &slider;
    slider.onDragEnd = [target]
    { target->setValue (target->getRange().getLength() / 2.0, juce::sendNotificationSync); };
}

void MainComponent::setMacroAssignFlag (bool value, int index)
{
    if (juce::isPositiveAndBelow (index, (int)macroAssignFlags.size()))
        macroAssignFlags[(size_t)index] = value;
}

bool MainComponent::getMacroAssignFlag (int index) const
{
    return juce::isPositiveAndBelow (index, (int)macroAssignFlags.size()) && macroAssignFlags[(size_t)index];
}

MappingPanelHost::ControlMap& MainComponent::getControlsByParameter()
{
    return controlsByParameter;
}

ResizableImageComponent* MainComponent::findControl (const juce::String& parameterId)
{
    // The first of the parameter's controls: find() may return any of equal keys.
    const auto found = controlsByParameter.lower_bound (parameterId);
    return found != controlsByParameter.end() && found->first == parameterId ? found->second : nullptr;
}

ExtendedCompMappingManager* MainComponent::getOverlayRegistry()
{
    return overlayRegistry;
}

void MainComponent::linkParamsWithAttachments()
{
    for (int i = 0; i < processor->getParameterMap().size(); ++i)
    {
        const auto record = processor->getParameterMap()[i];
        if (!processor->canBeLinked (record))
            continue;

        // Collected first: binding does not change the map, but the order must be the map's.
        std::vector<ResizableImageComponent*> bound;
        const auto range = controlsByParameter.equal_range (record.id);
        for (auto it = range.first; it != range.second; ++it)
            bound.push_back (it->second);

        for (auto* control : bound)
            linkControlToParameter (record, *control);
    }
}

void MainComponent::linkControlToParameter (const KQUtilities::ParameterData& record,
                                            ResizableImageComponent& control)
{
    control.setComponentID (record.id);
    control.setName (record.name);

    auto& parametersById = processor->getParametersById();
    const auto found = parametersById.find (record.id);
    if (found == parametersById.end() || found->second == nullptr)
        return;
    auto& parameter = *found->second;

    if (record.isButton)
    {
        auto* buttonControl = dynamic_cast<ResizableImageButtonComp*> (&control);
        if (buttonControl == nullptr)
            return;
        auto& button = *buttonControl->getButton();

        control.setIsButton (true);
        if (auto* listener = getControlButtonListener())
            button.addListener (listener);
        button.setName (record.name);
        const auto& resources = ProcessorGuiResources::of (*processor);
        radioGroups[resources.getGuiXmlParser().getData (control.getName()).radioGrpId].add (&button);
        buttonControls.push_back (&control);

        const auto choices = processor->getEngine()->getParameterChoices();
        const auto range = choices.equal_range (record.id);
        if (range.first == range.second)
        {
            buttonAttachments.add (new juce::ButtonParameterAttachment (parameter, button));
            return;
        }

        for (auto it = range.first; it != range.second; ++it)
        {
            const auto& choice = it->second;
            if (choice.labelId != nullptr && choice.labelId->equalsIgnoreCase (control.getName()))
            {
                radioAttachments.add (
                    std::make_unique<KQRadioButtonAttachment> (parameter, button, (int)choice.value, nullptr)
                        .release());
                return;
            }
        }
        return; // no label names this button: it stays unbound
    }

    auto& slider = *control.getSlider();
    if (auto* fader = control.getMidiFader())
        fader->setIsButton (false);
    slider.setName (record.name);
    if (auto* listener = getControlSliderListener())
        slider.addListener (listener);
    sliderAttachments.add (new juce::SliderParameterAttachment (parameter, slider));

    // The attachment sets the parameter's value on the framework's message thread at once,
    // else in a message of its own. A VST3 host makes the editor on its own thread before that
    // is the framework's message thread: the knob would ask for its first frames at the
    // slider's default and, when the value came, read the frame for it on the host's thread.
    // The value now, telling nobody; the attachment's own update then finds it set.
    slider.setValue (parameter.convertFrom0to1 (parameter.getValue()), juce::dontSendNotification);

    if (record.id == kPitchBendId)
        makeSpringBack (slider);
}

void MainComponent::setMappingMode (bool on, bool macroAssign, bool macroHeader)
{
    if (on)
    {
        if (macroAssign)
            macroAssignMode = true;
        else
            midiLearnMode = true;
    }
    else
    {
        midiLearnMode = false;
        macroAssignMode = false;
    }
    macroHeaderMode = macroHeader;

    const bool anyMode = midiLearnMode || macroAssignMode;
    overlayRegistry->setOverlaysMode (anyMode ? 1 : 0);

    for (auto* control : controls)
    {
        if (control->getOverlay() == nullptr)
            continue;

        if (!anyMode)
        {
            // Hidden with the MIDI mark's mode (a mapped knob keeps 4); snapping comes back.
            control->showOverlay (false, false);
            continue;
        }

        const auto& id = control->getComponentID();
        if (macroAssignMode && !processor->canBeMacroMapped (id))
            continue;
        if (midiLearnMode && !processor->canBeMidiMapped (id))
            continue;

        control->showOverlay (true, macroAssignMode);
    }
}
