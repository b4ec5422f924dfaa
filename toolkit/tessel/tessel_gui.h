#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "toolkit/tessel/tessel.h"

namespace engine {
class Image;
class ObjectTemplate;
class RectTransform;
class Transform;
}  // namespace engine

namespace DrovaneTools::Tessel {

class Agent;
class LogLine;
class Minion;
class Settings;

// The inspector panel: a page of blocks, one per live component with marked members, each with an
// editing control per marked field and a button per marked method; and a page with the engine's log.
// One agent at a time may be watched: lifted out of the panel into a strip along the bottom of the
// screen while the panel hides.
class TesselGUI : public engine::Component {
public:
    engine::Ref<engine::ObjectTemplate> toggleAgent, fieldAgent, dropAgent, sliderAgent, counterAgent;
    engine::Ref<engine::ObjectTemplate> minionAgent, vectorAgent, methodAgent, logAgent;
    engine::Ref<engine::RectTransform> self, content, agentsPanel, logsPanel, logsHolder, header;
    engine::Ref<engine::Image> background, agentsButtonImage, logsButtonImage;
    engine::Ref<Settings> settings;

    // Runtime.
    bool shown = false;
    std::vector<engine::Ref<Minion>> minions;
    std::vector<engine::Ref<LogLine>> logs;
    engine::Ref<engine::RectTransform> focused;
    engine::Ref<engine::Transform> parent;
    float width = 0.0f;
    int index = 0;

    // The log page keeps the latest lines only, so a long session does not grow without bound.
    static constexpr size_t kMaxLogLines = 500;

    void Refresh();
    void Show();
    void Hide();
    void Toggle();
    void OpenAgents();
    void OpenLogs();
    void ClearLogs();
    void Clear();
    void Resize(float size);
    void Log(const std::string& text, const std::string& trace, engine::LogType type);
    // A line logged at `at`, before the panel was made: shown below (older than) every line there is.
    void AddEarlierLogLine(engine::LogType type, const std::string& text, const engine::DateTime& at);
    bool Focus(engine::RectTransform* rt);
    void UnFocus();
    bool Focusing() const { return focused.Get() != nullptr; }
    void Destroy(Minion* minion);
    void Destroy(::DrovaneTools::Tessel::Agent* agent);
    // Builds the field agent the field's current value calls for; null for an unsupported type.
    ::DrovaneTools::Tessel::Agent* Agent(engine::Component& component, const std::string& fieldName,
                                         const Tessel::Command& command);

    // The panel's frame: the page shown (true: agents) and which block titles are sized.
    bool agentsOpen() const { return agentsOpen_; }

    static void Reflect(engine::TypeBuilder<TesselGUI>& t);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ApplyFontsNextFrame();
    void SizeBlock(Minion& block) const;
    void SetPanelVisible(bool visible);
    void AddLogLine(engine::LogType type, const std::string& text, const engine::DateTime& at, bool oldest);

    int logListener_ = 0;
    bool logging_ = false;
    bool agentsOpen_ = true;
};

}  // namespace DrovaneTools::Tessel
