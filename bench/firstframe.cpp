// Starts a program and measures, from outside, the time from exec to its
// first frame: the first drawing the X server sees in a window the program
// maps. Prints "MILLISECONDS PEAK_RSS_KIB FONT_RSS_KIB": the peak is over
// start-up, as the program is ended right after its first frame, and the
// last figure is how much of the font files was resident at that frame.
//
//     firstframe PROGRAM [ARG...]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Resident KiB of the font files a process has mapped.
long fontResidentKiB(pid_t pid)
{
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    bool font = false;
    long kib = 0;
    while (std::getline(smaps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0]))
            && line.find('-') < 16)
            font = line.find("/fonts/") != std::string::npos;
        else if (font && line.rfind("Rss:", 0) == 0)
            kib += std::stol(line.substr(4));
    }
    return kib;
}

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: firstframe PROGRAM [ARG...]\n");
        return 2;
    }
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "firstframe: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "firstframe: the X server has no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));

    // Hear of every top-level window as it is created, so that its damage is
    // watched before the program can draw into it.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("firstframe: exec");
        _exit(127);
    }

    std::set<xcb_window_t> mapped;
    double milliseconds = -1;
    long fonts = 0;
    while (milliseconds < 0) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(x),
                                                                         &std::free);
        if (!event)
            break;
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event.get());
            xcb_damage_create(x, xcb_generate_id(x), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(x);
        } else if (type == XCB_MAP_NOTIFY) {
            mapped.insert(reinterpret_cast<xcb_map_notify_event_t *>(event.get())->window);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event.get());
            if (mapped.count(notify->drawable)) {
                milliseconds = std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
                fonts = fontResidentKiB(child);
            }
        }
    }

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    xcb_disconnect(x);
    if (milliseconds < 0)
        return 1;
    std::printf("%.1f %ld %ld\n", milliseconds, usage.ru_maxrss, fonts);
    return 0;
}
