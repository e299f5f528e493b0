/*
 * Simulates a game service on the device: a sign-in prompt, a score file holding the best score
 * per board, and a leaderboard screen that ranks the player among made-up ones. Calls read their
 * settings at once and post the work to the service's thread, where their callbacks run too.
 * Screens belong to the frame loop, so loaded scores reach the leaderboard through a locked
 * mailbox that the view polls. Scores are accepted and loaded only while the player is signed in,
 * and signing in succeeds only after activation. A reset changes a generation number, which makes
 * tasks posted earlier drop out when their turn comes.
 */
#include "sdk/games/PlayGames.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/common/ServiceThread.h"
#include "sdk/common/ServiceViews.h"

using engine::Log;
using nlohmann::json;

namespace sdk::games {
namespace {

constexpr int VIEW_ORDER = 4600;  // above the game's screens and the banner, under full-screen ads

// The mutex guards the two flags, which both threads use. The references to game objects are used
// without it by the calls that open screens, so those calls belong on the frame loop.
struct State {
    std::mutex mutex;
    std::atomic<std::uint64_t> generation{1};  // a Reset makes older answers stale
    bool activated = false;
    bool authenticated = false;
    engine::WeakRef<engine::GameObject> host;
    // Nothing here clears this when the CLOSE button destroys the screen; the code relies on the
    // weak reference reading as null from then on. The prompt works the same way.
    engine::WeakRef<engine::GameObject> leaderboard;
    engine::WeakRef<engine::GameObject> prompt;
};

State& S()
{
    static State state;
    return state;
}

// The board file is read on the service's thread and by StoredBest: one at a time.
std::mutex& FileLock()
{
    static std::mutex lock;
    return lock;
}

ServiceThread& Thread()
{
    static ServiceThread thread("games");
    return thread;
}

json Settings() { return ServiceSettings::Section("games"); }

/// Runs `task` on the service's thread after `delay`, unless the service was reset meanwhile.
void Answer(std::function<void()> task, double delay = 0)
{
    // Taken at the time of the call and compared when the task runs. A task posted in generation 1
    // finds 2 after a reset and returns without running, so its callback is not called either.
    std::uint64_t generation = S().generation.load();
    Thread().Post(
        [task = std::move(task), generation] {
            if (S().generation.load() != generation) return;
            task();
        },
        delay);
}

std::string BoardPath() { return engine::DataFolder::File(PlayGames::LEADERBOARD_FILE); }

/// The whole board: id → {"best": score}. Missing reads as empty; damaged is moved aside (logged).
/// Under FileLock.
json ReadBoard()
{
    const std::string path = BoardPath();
    std::optional<std::string> text = engine::Files::Read(path);
    if (!text) return json::object();
    // Parsing without exceptions: damaged text comes back as a discarded value and is handled
    // below with JSON that is not an object.
    json board = json::parse(*text, nullptr, false);
    if (board.is_discarded() || !board.is_object()) {
        // Kept aside, not overwritten by the next score: it may be recovered by hand.
        std::string aside = engine::Files::MoveAside(path);
        Log::Warning("Leaderboard file " + path + " is not a JSON object; " +
                     (aside.empty() ? std::string("it could not be moved aside") : "moved aside as " + aside) +
                     "; starting a new one");
        return json::object();
    }
    return board;
}

// Gives nothing for an unknown board, an entry that is not an object, or a "best" that is missing
// or not a whole number. The order of the checks matters: operator[] on a const json must not be
// used with a key that is absent.
std::optional<std::int64_t> BestIn(const json& board, const std::string& id)
{
    auto it = board.find(id);
    if (it == board.end() || !it->is_object() || !it->contains("best") || !(*it)["best"].is_number_integer()) return std::nullopt;
    return (*it)["best"].get<std::int64_t>();
}

/// The service's other players on every board: the settings' list, else these.
std::vector<ScoreEntry> OtherPlayers(const json& settings)
{
    std::vector<ScoreEntry> players;
    auto it = settings.find("players");
    // A valid list replaces the built-in players entirely, even when it is empty or all its
    // entries are skipped; the signed-in player may then be alone on the board.
    if (it != settings.end()) {
        if (!it->is_array()) {
            Log::Warning("Games settings: \"players\" is not a list; using the built-in players");
        } else {
            for (const json& p : *it) {
                // Types are checked before get, which throws on a value of the wrong type.
                if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("score") ||
                    !p["score"].is_number_integer() || p["score"].get<std::int64_t>() <= 0) {
                    Log::Warning("Games settings: a player without a name or a positive score is skipped");
                    continue;
                }
                // Rank 0 is a placeholder; LoadScores numbers the entries once they are sorted.
                players.push_back({0, p["name"].get<std::string>(), p["score"].get<std::int64_t>(), false});
            }
            return players;
        }
    }
    const std::pair<const char*, std::int64_t> builtIn[] = {{"Mia", 212}, {"Leo", 164}, {"Hana", 131}, {"Omar", 97},
                                                            {"Zoe", 76},  {"Kai", 58},  {"Ines", 41},  {"Sam", 27},
                                                            {"Noor", 16}, {"Ben", 9}};
    for (auto [name, score] : builtIn) players.push_back({0, name, score, false});
    return players;
}

// [SECTION] Screens

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

constexpr Color DIM{0.05f, 0.04f, 0.12f, 0.78f};
constexpr Color PANEL{1.0f, 0.97f, 0.92f};
constexpr Color INK{0.23f, 0.16f, 0.38f};
constexpr Color SOFT_INK{0.23f, 0.16f, 0.38f, 0.7f};
constexpr Color GREEN{0.3f, 0.78f, 0.36f};
constexpr Color GREY{0.86f, 0.84f, 0.9f};
constexpr Color PINK{0.95f, 0.36f, 0.45f};
constexpr Color GOLD{1.0f, 0.74f, 0.2f};
constexpr Color ROW{0.93f, 0.94f, 0.99f};

using sdk::views::Label;
using sdk::views::Picture;
using sdk::views::Rect;

// Common base of both screens: a canvas under the host with a dimmed backdrop over its whole area.
// Destroying the returned object takes the screen down.
GameObject* Layer(GameObject* host, const char* name)
{
    GameObject* layer = host->scene()->CreateGameObject(name, host);
    auto* canvas = layer->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = VIEW_ORDER;
    canvas->matchWidthOrHeight = 0.5f;
    Picture(Rect(layer, "Backdrop", {0, 0}, {1, 1}), "", DIM, true);  // the game under it takes no touch
    return layer;
}

// The one anchor serves as both minimum and maximum, so the button keeps its given size around
// that point instead of stretching with the panel. The Button is returned for the caller to
// subscribe to.
engine::ui::Button* TextButton(GameObject* parent, const char* name, const char* text, Vec2 anchor, Vec2 size, Color color,
                               Color ink)
{
    auto* rt = Rect(parent, name, anchor, anchor, {0, 0}, size);
    Picture(rt, "btn", color, true);
    Label(Rect(rt->gameObject(), "Text", {0, 0}, {1, 1}), text, 56, ink, true);
    return rt->gameObject()->AddComponent<engine::ui::Button>();
}

std::string Ordinal(int rank) { return "#" + std::to_string(rank); }

/// Where the service's thread leaves the loaded scores for the screen; shared, so an answer that
/// comes after the screen closed lands here and is dropped with it.
struct Mailbox {
    // Held briefly by the service's thread to put scores in and by the frame loop to take them
    // out.
    std::mutex mutex;
    std::optional<LeaderboardScores> scores;
};

/// The leaderboard screen: waits for the board's scores on the frame loop, then lists them.
class LeaderboardView : public engine::Component {
public:
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();

    // Has to run before the first Update that finds scores, because the label pointers used by
    // Show are null until then. Positions are fractions of the parent, so the panel covers 6% to
    // 94% of the width.
    void Build(GameObject* layer)
    {
        auto* panel = Rect(layer, "Panel", {0.06f, 0.14f}, {0.94f, 0.9f});
        Picture(panel, "panel_rounded", PANEL, true);
        GameObject* p = panel->gameObject();
        Picture(Rect(p, "Trophy", {0.5f, 1}, {0.5f, 1}, {0, -100}, {140, 140}), "icon_trophy", Color::White());
        Label(Rect(p, "Title", {0.05f, 0.81f}, {0.95f, 0.88f}), "LEADERBOARD", 68, INK, true);
        Label(Rect(p, "Subtitle", {0.05f, 0.765f}, {0.95f, 0.81f}), "Levels reached", 42, SOFT_INK, false);
        auto* card = Rect(p, "PlayerRank", {0.05f, 0.64f}, {0.95f, 0.75f});
        Picture(card, "rounded", GOLD);
        _rankText = Label(Rect(card->gameObject(), "Rank", {0.03f, 0}, {0.4f, 1}), "", 72, Color::White(), true);
        _rankDetail = Label(Rect(card->gameObject(), "Detail", {0.4f, 0}, {0.97f, 1}), "", 46, Color::White(), true,
                            engine::ui::TextAnchor::MiddleLeft);
        _list = Rect(p, "List", {0.05f, 0.14f}, {0.95f, 0.62f})->gameObject();
        // Stays up as "Loading..." until an answer arrives, then either tells of the failure, says
        // that the board is empty, or is hidden by Show.
        _status = Label(Rect(p, "Status", {0.05f, 0.3f}, {0.95f, 0.5f}), "Loading...", 48, SOFT_INK, false);
        TextButton(p, PlayGames::CLOSE_LEADERBOARD_BUTTON, "CLOSE", {0.5f, 0.065f}, {520, 130}, PINK, Color::White())
            ->onClick.Subscribe([layer] { layer->scene()->Destroy(layer); });
        _rankText->SetText("");
        _rankDetail->SetText("");
    }

    void Update() override
    {
        std::optional<LeaderboardScores> scores;
        {
            std::lock_guard lock(mailbox->mutex);
            // Swapping with an empty optional takes the scores and clears the mailbox in one step,
            // so each answer is shown once. The labels are then built without holding the lock.
            scores.swap(mailbox->scores);
        }
        if (scores) Show(*scores);
    }

private:
    // Adds rows without removing earlier ones, which works because each view makes a single
    // request and gets at most one answer.
    void Show(const LeaderboardScores& scores)
    {
        if (!scores.ok) {
            _status->SetText("The leaderboard could not be loaded.\nCheck your connection and try again.");
            _rankText->SetText("-");
            _rankDetail->SetText("Not loaded");
            return;
        }
        // The status text is needed only when there are no rows; with rows it would lie across the
        // list.
        _status->gameObject()->SetActive(scores.top.empty());
        _status->SetText("No scores yet");
        // The player's own entry comes separately from the rows, so the card shows the right rank
        // even when the player is too far down to be listed.
        if (scores.player) {
            _rankText->SetText(Ordinal(scores.player->rank));
            _rankDetail->SetText(scores.player->playerName + "  -  Level " + std::to_string(scores.player->score) + "\nof " +
                                 std::to_string(scores.playerCount) + " players");
        } else {
            _rankText->SetText("-");
            _rankDetail->SetText("Clear a level to join the board");
        }
        // Each row gets an equal share of the list's height, counted down from the top. If
        // SHOWN_ROWS were 10, the third row (i = 2) would have its top at 0.8 and its bottom at
        // 0.8 - 0.092 = 0.708, leaving 8% of the share as a gap.
        const float rowHeight = 1.0f / PlayGames::SHOWN_ROWS;
        // Bounded by SHOWN_ROWS as well as by the data, since a further row would fall below the
        // list's lower edge.
        for (std::size_t i = 0; i < scores.top.size() && i < static_cast<std::size_t>(PlayGames::SHOWN_ROWS); ++i) {
            const ScoreEntry& e = scores.top[i];
            const float top = 1 - rowHeight * static_cast<float>(i);
            auto* row = Rect(_list, "Row", {0, top - rowHeight * 0.92f}, {1, top});
            Picture(row, "rounded", e.isPlayer ? Color{1.0f, 0.9f, 0.62f} : ROW);
            GameObject* r = row->gameObject();
            Label(Rect(r, "Rank", {0.02f, 0}, {0.18f, 1}), Ordinal(e.rank), 48, e.rank <= 3 ? Color{0.85f, 0.52f, 0.05f} : INK,
                  true);
            // The default name "You" is left alone so that it does not read "You (you)"; another
            // name, such as "Ann", becomes "Ann (you)".
            Label(Rect(r, "Name", {0.2f, 0}, {0.68f, 1}), e.isPlayer && e.playerName != "You" ? e.playerName + " (you)" : e.playerName, 46, INK, e.isPlayer,
                  engine::ui::TextAnchor::MiddleLeft);
            Label(Rect(r, "Score", {0.68f, 0}, {0.96f, 1}), "Lv " + std::to_string(e.score), 46, INK, true,
                  engine::ui::TextAnchor::MiddleRight);
        }
    }

    engine::ui::Text* _rankText = nullptr;
    engine::ui::Text* _rankDetail = nullptr;
    engine::ui::Text* _status = nullptr;
    GameObject* _list = nullptr;
};

// Puts up the prompt and returns its layer at once; the choice comes later through the callback,
// from whichever button is pressed.
GameObject* ShowSignInPrompt(GameObject* host, std::function<void(bool chose)> chose)
{
    GameObject* layer = Layer(host, PlayGames::SIGN_IN_VIEW);
    auto* panel = Rect(layer, "Panel", {0.08f, 0.3f}, {0.92f, 0.7f});
    Picture(panel, "panel_rounded", PANEL, true);
    GameObject* p = panel->gameObject();
    Picture(Rect(p, "Icon", {0.5f, 1}, {0.5f, 1}, {0, -100}, {130, 130}), "icon_trophy", Color::White());
    Label(Rect(p, "Title", {0.05f, 0.62f}, {0.95f, 0.76f}), "Sign in to Play Games", 60, INK, true);
    Label(Rect(p, "Text", {0.08f, 0.4f}, {0.92f, 0.62f}), "Keep your levels and see where you rank among other players.", 44,
          SOFT_INK, false);
    // Shared by both buttons: takes the prompt down, then passes on the answer. The callback is
    // captured by copy because each button's handler must keep it after this function has
    // returned.
    auto choose = [layer, chose](bool yes) {
        layer->scene()->Destroy(layer);
        chose(yes);
    };
    TextButton(p, PlayGames::SIGN_IN_BUTTON, "SIGN IN", {0.5f, 0.3f}, {620, 130}, GREEN, Color::White())
        ->onClick.Subscribe([choose] { choose(true); });
    TextButton(p, PlayGames::CANCEL_SIGN_IN_BUTTON, "NOT NOW", {0.5f, 0.11f}, {620, 110}, GREY, INK)
        ->onClick.Subscribe([choose] { choose(false); });
    return layer;
}

}  // namespace

// Kept as a weak reference, so the host may be destroyed first. Without a host, sign-in goes ahead
// with no prompt and the leaderboard is not shown.
void PlayGames::SetViewHost(engine::GameObject* host) { S().host = host; }

// Only the first call counts: later ones return early, so their debugLogging has no effect until a
// Reset.
void PlayGames::Activate(bool debugLogging)
{
    std::lock_guard lock(S().mutex);
    if (S().activated) return;
    S().activated = true;
    if (debugLogging) Log::Info("PlayGames: activated with the default client configuration (debug log on)");
}

bool PlayGames::IsActivated()
{
    std::lock_guard lock(S().mutex);
    return S().activated;
}

// Works in two halves: the choice, made by a button or assumed, and then the answer, posted to the
// service's thread. The callback runs there, not on the caller's thread.
void PlayGames::Authenticate(bool interactive, std::function<void(bool success)> done)
{
    json settings = Settings();
    const double delay = ServiceSettings::Seconds(settings, "signInSeconds", 0.5);
    const bool fails = ServiceSettings::Bool(settings, "signInFails", false);
    auto finish = [delay, fails, done = std::move(done)](bool chose) {
        Answer(
            [chose, fails, done] {
                // Worked out before the lock below is taken, because IsActivated locks the same
                // mutex and std::mutex cannot be locked twice by one thread.
                const bool ok = chose && !fails && IsActivated();
                {
                    std::lock_guard lock(S().mutex);
                    // Written on failure and cancellation too, so an unsuccessful new attempt also
                    // ends an earlier sign-in.
                    S().authenticated = ok;
                }
                if (!ok) Log::Warning(chose ? "PlayGames: sign-in failed" : "PlayGames: sign-in was cancelled");
                if (done) done(ok);
            },
            chose ? delay : 0);
    };
    GameObject* host = S().host.Get();
    // A silent sign-in, or one with no screen to ask on, counts as accepted and goes straight to
    // the answer.
    if (!interactive || !host || !host->scene()) {
        finish(true);
        return;
    }
    // One prompt at a time: its buttons keep answering the call that opened it.
    if (S().prompt.Get()) {
        Log::Info("PlayGames: the sign-in prompt is already up");
        return;
    }
    // The prompt keeps the second half as its callback; the weak reference lets the check above
    // notice when it has closed.
    S().prompt = ShowSignInPrompt(host, std::move(finish));
}

bool PlayGames::IsAuthenticated()
{
    std::lock_guard lock(S().mutex);
    return S().authenticated;
}

void PlayGames::SignOut()
{
    std::lock_guard lock(S().mutex);
    S().authenticated = false;
}

// Keeps only the best score per board. Sign-in is checked when the task runs, not when the score
// is handed in, so signing out in between gets it refused.
void PlayGames::ReportScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool)> done)
{
    const bool fails = ServiceSettings::Bool(Settings(), "submitFails", false);
    Answer([leaderboardId, score, fails, done = std::move(done)] {
        bool ok = false;
        if (!IsAuthenticated()) {
            Log::Warning("PlayGames: a score from a player who is not signed in is refused");
        } else if (fails || leaderboardId.empty()) {
            Log::Warning("PlayGames: the score could not be reported");
        } else {
            // Held from reading to writing, so StoredBest cannot read a half-written file.
            // StoredBest takes the same lock and must not be called inside this block.
            std::lock_guard lock(FileLock());
            json board = ReadBoard();
            // For a new board operator[] inserts a null entry, which the next line turns into an
            // object; a damaged entry is replaced the same way.
            json& entry = board[leaderboardId];
            if (!entry.is_object()) entry = json::object();
            std::optional<std::int64_t> best = BestIn(board, leaderboardId);
            ok = true;
            // A score that does not beat the best is accepted and changes nothing.
            if (!best || score > *best) {
                entry["best"] = score;
                // The whole document is written back, so the best scores of other boards are kept.
                ok = engine::Files::Write(BoardPath(), board.dump());
                if (!ok) Log::Warning("PlayGames: the leaderboard file could not be written");
            }
        }
        // Called after the file lock is released, so the callback may ask for StoredBest.
        if (done) done(ok);
    });
}

// Merges the made-up players with the stored best, ranks them and cuts the list to the rows asked
// for. The other players are the same for every board id; only the player's own score depends on
// it.
void PlayGames::LoadScores(const std::string& leaderboardId, int maxRows, std::function<void(LeaderboardScores)> done)
{
    json settings = Settings();
    const bool fails = ServiceSettings::Bool(settings, "loadFails", false);
    const double delay = ServiceSettings::Seconds(settings, "loadSeconds", 0.3);
    const std::string name = ServiceSettings::String(settings, "playerName", "You");
    std::vector<ScoreEntry> others = OtherPlayers(settings);
    Answer(
        [=, done = std::move(done)] {
            LeaderboardScores result;
            if (fails || !IsAuthenticated()) {
                result.error = fails ? "the leaderboard could not be loaded" : "the player is not signed in";
                if (done) done(result);
                return;
            }
            // Copied because the captured list is const inside the lambda, while sorting and
            // ranking have to change it.
            std::vector<ScoreEntry> all = others;
            // The player is added last, which the stable sort relies on. Tied at 97 with Omar of
            // the built-in list, the player comes after him: rank 5 of 11. Without a stored score
            // no entry is added and result.player stays empty.
            if (std::optional<std::int64_t> best = StoredBest(leaderboardId)) all.push_back({0, name, *best, true});
            // Equal scores: the player after the others (who got there first).
            std::stable_sort(all.begin(), all.end(), [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
            for (std::size_t i = 0; i < all.size(); ++i) {
                all[i].rank = static_cast<int>(i) + 1;
                // Copied after ranking but before the list is cut, so a player below the last row
                // still gets a rank.
                if (all[i].isPlayer) result.player = all[i];
            }
            // Counted before the cut: with 11 entries and maxRows 5, top has 5 rows and
            // playerCount is 11.
            result.playerCount = static_cast<int>(all.size());
            // A negative maxRows is raised to 0 first, since converted to an unsigned size it
            // would be huge. Taking the smaller of the two sizes means that resize never adds
            // blank entries.
            all.resize(std::min(all.size(), static_cast<std::size_t>(std::max(maxRows, 0))));
            result.top = std::move(all);
            result.ok = true;
            if (done) done(result);
        },
        delay);
}

// Opens the screen at once in its loading state and requests the scores afterwards, so the player
// does not wait for them before seeing something.
void PlayGames::ShowLeaderboardUI(const std::string& leaderboardId)
{
    GameObject* host = S().host.Get();
    if (!host || !host->scene()) {
        Log::Warning("PlayGames: no screen to show the leaderboard on");
        return;
    }
    // An open leaderboard is replaced, not stacked. A late answer for the old one goes to the old
    // mailbox and cannot appear on the new screen.
    if (GameObject* open = S().leaderboard.Get()) open->scene()->Destroy(open);
    GameObject* layer = Layer(host, LEADERBOARD_VIEW);
    auto* view = layer->AddComponent<LeaderboardView>();
    view->Build(layer);
    S().leaderboard = layer;
    // The answer goes to the mailbox, never to the view: game objects belong to the frame loop.
    LoadScores(leaderboardId, SHOWN_ROWS, [mailbox = view->mailbox](LeaderboardScores scores) {
        std::lock_guard lock(mailbox->mutex);
        mailbox->scores = std::move(scores);
    });
}

bool PlayGames::IsLeaderboardShown() { return S().leaderboard.Get() != nullptr; }

// Reads the file anew on each call and needs no sign-in. It waits while a score is being written,
// so it may briefly block the caller.
std::optional<std::int64_t> PlayGames::StoredBest(const std::string& leaderboardId)
{
    std::lock_guard lock(FileLock());
    return BestIn(ReadBoard(), leaderboardId);
}

void PlayGames::Flush() { Thread().WaitIdle(); }

void PlayGames::Reset()
{
    // Raised before waiting, so tasks still queued are skipped as the thread reaches them instead
    // of doing their work.
    S().generation.fetch_add(1);
    Thread().WaitIdle();
    // Taken only after the wait: tasks lock this mutex themselves, so holding it while waiting for
    // them could block both threads for good.
    std::lock_guard lock(S().mutex);
    S().activated = false;
    S().authenticated = false;
    // Only the references are dropped; screens that are still up are not destroyed here and stay
    // with their host.
    S().host = nullptr;
    S().leaderboard = nullptr;
    S().prompt = nullptr;
}

}  // namespace sdk::games
