/* A keyboard for the end-to-end tests on a Wayland compositor: it uploads a keymap built
 * from layout names and types keys by name, through the compositor's virtual-keyboard
 * protocol, as a physical keyboard with that layout would: the evdev code of the key that
 * carries the symbol, with Shift held where the symbol needs it.
 *
 * Commands, one a line on standard input; each is answered with one line, "ok ..." once
 * the compositor has taken it, or "error ...":
 *   keymap LAYOUT [MODEL]   upload the keymap of an XKB layout ("jp" "jp106", "us")
 *   key NAME...             press and release each key: "8", "KP_Add", "shift+8"
 *   down NAME / up NAME     press or release one key
 *   lock MODIFIER 0|1       switch a lock ("NumLock", "Lock") off or on with its key
 *   locked                  answer "ok MASK", the locked modifiers
 * The keyboard stays the same one for the whole run: a new keymap switches the layout. */
#define _GNU_SOURCE
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

enum { kKeyReleased = 0, kKeyPressed = 1 };
enum { kEvdevOffset = 8 }; /* X keycode = evdev code + 8 */

struct keyboard {
    struct wl_display* display;
    struct wl_seat* seat;
    struct zwp_virtual_keyboard_manager_v1* manager;
    struct zwp_virtual_keyboard_v1* keyboard;
    struct xkb_context* context;
    struct xkb_keymap* keymap;
    struct xkb_state* state;
};

/* Modifier words of "shift+8", as xdotool takes them. */
static const struct {
    const char* word;
    const char* keysym;
} kModifierWords[] = {
    {"shift", "Shift_L"}, {"ctrl", "Control_L"}, {"control", "Control_L"},
    {"alt", "Alt_L"},     {"super", "Super_L"},
};

static int answer(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    putchar('\n');
    fflush(stdout);
    return 0;
}

static void on_global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version) {
    struct keyboard* kb = data;
    (void)version;
    if (!kb->seat && strcmp(interface, wl_seat_interface.name) == 0)
        kb->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        kb->manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

static uint32_t now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

/* The compositor derives no modifiers for a virtual keyboard: send our state's. */
static void send_modifiers(struct keyboard* kb) {
    zwp_virtual_keyboard_v1_modifiers(kb->keyboard,
                                      xkb_state_serialize_mods(kb->state, XKB_STATE_MODS_DEPRESSED),
                                      xkb_state_serialize_mods(kb->state, XKB_STATE_MODS_LATCHED),
                                      xkb_state_serialize_mods(kb->state, XKB_STATE_MODS_LOCKED),
                                      xkb_state_serialize_layout(kb->state, XKB_STATE_LAYOUT_EFFECTIVE));
}

static void send_key(struct keyboard* kb, xkb_keycode_t keycode, int pressed) {
    zwp_virtual_keyboard_v1_key(kb->keyboard, now_ms(), keycode - kEvdevOffset,
                                pressed ? kKeyPressed : kKeyReleased);
    if (xkb_state_update_key(kb->state, keycode, pressed ? XKB_KEY_DOWN : XKB_KEY_UP) != 0)
        send_modifiers(kb);
}

static int upload_keymap(struct keyboard* kb, const char* layout, const char* model) {
    const struct xkb_rule_names names = {"evdev", model, layout, "", NULL};
    struct xkb_keymap* keymap = xkb_keymap_new_from_names(kb->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return 0;
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    int written = fd >= 0 && write(fd, text, size) == (ssize_t)size;
    free(text);
    if (!written) {
        if (fd >= 0) close(fd);
        xkb_keymap_unref(keymap);
        return 0;
    }
    /* The locks (Num Lock) stay as they were, as a real keyboard's do. */
    const xkb_mod_mask_t locked = kb->state ? xkb_state_serialize_mods(kb->state, XKB_STATE_MODS_LOCKED) : 0;
    if (kb->state) xkb_state_unref(kb->state);
    if (kb->keymap) xkb_keymap_unref(kb->keymap);
    kb->keymap = keymap;
    kb->state = xkb_state_new(keymap);
    xkb_state_update_mask(kb->state, 0, 0, locked, 0, 0, 0);
    zwp_virtual_keyboard_v1_keymap(kb->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    close(fd);
    send_modifiers(kb);
    return 1;
}

/* The symbol of a key in the current state, with Shift added or not. */
static xkb_keysym_t sym_of(struct keyboard* kb, xkb_keycode_t keycode, int shift) {
    if (!shift) return xkb_state_key_get_one_sym(kb->state, keycode);
    struct xkb_state* probe = xkb_state_new(kb->keymap);
    const xkb_mod_index_t shift_index = xkb_keymap_mod_get_index(kb->keymap, XKB_MOD_NAME_SHIFT);
    xkb_state_update_mask(probe,
                          xkb_state_serialize_mods(kb->state, XKB_STATE_MODS_DEPRESSED) | (1u << shift_index),
                          xkb_state_serialize_mods(kb->state, XKB_STATE_MODS_LATCHED),
                          xkb_state_serialize_mods(kb->state, XKB_STATE_MODS_LOCKED), 0, 0,
                          xkb_state_serialize_layout(kb->state, XKB_STATE_LAYOUT_EFFECTIVE));
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(probe, keycode);
    xkb_state_unref(probe);
    return sym;
}

/* The first key that gives the symbol as things are, else the first that gives it with
 * Shift; 0 when no key of the layout has it. */
static xkb_keycode_t find_key(struct keyboard* kb, const char* name, int* needs_shift) {
    xkb_keysym_t sym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
    if (sym == XKB_KEY_NoSymbol) sym = xkb_keysym_from_name(name, XKB_KEYSYM_CASE_INSENSITIVE);
    if (sym == XKB_KEY_NoSymbol) return 0;
    for (*needs_shift = 0; *needs_shift <= 1; ++*needs_shift)
        for (xkb_keycode_t k = xkb_keymap_min_keycode(kb->keymap); k <= xkb_keymap_max_keycode(kb->keymap);
             ++k)
            if (k >= kEvdevOffset && sym_of(kb, k, *needs_shift) == sym) return k;
    return 0;
}

static const char* modifier_keysym(const char* word, size_t length) {
    for (size_t i = 0; i < sizeof kModifierWords / sizeof kModifierWords[0]; ++i)
        if (strlen(kModifierWords[i].word) == length &&
            strncasecmp(word, kModifierWords[i].word, length) == 0)
            return kModifierWords[i].keysym;
    return NULL;
}

/* "shift+ctrl+8": the modifier keys, then the key; all pressed, then released in reverse. */
static int type_chord(struct keyboard* kb, char* chord, int press, int release) {
    xkb_keycode_t held[8];
    int count = 0;
    int shift_needed = 0;
    for (char* part = chord; part;) {
        char* plus = strchr(part, '+');
        const char* name = part;
        if (plus && plus != part) {
            name = modifier_keysym(part, (size_t)(plus - part));
            if (!name) return 0;
        }
        int needs_shift = 0;
        const xkb_keycode_t k = find_key(kb, name, &needs_shift);
        if (!k || count == 8) return 0;
        if (!plus || plus == part) shift_needed = needs_shift;
        held[count++] = k;
        part = (plus && plus != part) ? plus + 1 : NULL;
    }
    if (shift_needed) {
        int ignored = 0;
        const xkb_keycode_t shift = find_key(kb, "Shift_L", &ignored);
        if (!shift || count == 8) return 0;
        memmove(held + 1, held, sizeof held[0] * (size_t)count);
        held[0] = shift;
        ++count;
    }
    if (press)
        for (int i = 0; i < count; ++i) send_key(kb, held[i], 1);
    if (release)
        for (int i = count - 1; i >= 0; --i) send_key(kb, held[i], 0);
    return 1;
}

static int set_lock(struct keyboard* kb, const char* modifier, int on) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(kb->keymap, modifier);
    if (index == XKB_MOD_INVALID) return 0;
    if (xkb_state_mod_index_is_active(kb->state, index, XKB_STATE_MODS_LOCKED) == on) return 1;
    char key[16];
    snprintf(key, sizeof key, "%s", strcmp(modifier, XKB_MOD_NAME_CAPS) == 0 ? "Caps_Lock" : "Num_Lock");
    return type_chord(kb, key, 1, 1) &&
           xkb_state_mod_index_is_active(kb->state, index, XKB_STATE_MODS_LOCKED) == on;
}

static int run_command(struct keyboard* kb, char* line) {
    char* save = NULL;
    const char* verb = strtok_r(line, " \t\n", &save);
    if (!verb) return answer("error empty command");
    if (strcmp(verb, "keymap") == 0) {
        const char* layout = strtok_r(NULL, " \t\n", &save);
        const char* model = strtok_r(NULL, " \t\n", &save);
        if (!layout || !upload_keymap(kb, layout, model ? model : "pc105"))
            return answer("error cannot build the keymap");
    } else if (!kb->keymap) {
        return answer("error no keymap yet");
    } else if (strcmp(verb, "key") == 0 || strcmp(verb, "down") == 0 || strcmp(verb, "up") == 0) {
        const int press = strcmp(verb, "up") != 0, release = strcmp(verb, "down") != 0;
        for (char* name; (name = strtok_r(NULL, " \t\n", &save));)
            if (!type_chord(kb, name, press, release)) return answer("error no key %s on this layout", name);
    } else if (strcmp(verb, "lock") == 0) {
        const char* modifier = strtok_r(NULL, " \t\n", &save);
        const char* on = strtok_r(NULL, " \t\n", &save);
        if (!modifier || !on || !set_lock(kb, modifier, strcmp(on, "1") == 0))
            return answer("error cannot set the lock");
    } else if (strcmp(verb, "locked") != 0) {
        return answer("error unknown command %s", verb);
    }
    if (wl_display_roundtrip(kb->display) < 0) {
        answer("error the compositor has gone");
        exit(1);
    }
    return answer("ok %u", kb->state ? xkb_state_serialize_mods(kb->state, XKB_STATE_MODS_LOCKED) : 0u);
}

int main(void) {
    struct keyboard kb = {0};
    kb.display = wl_display_connect(NULL);
    if (!kb.display) {
        fprintf(stderr, "virtual_keyboard: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(kb.display);
    static const struct wl_registry_listener listener = {on_global, on_global_remove};
    wl_registry_add_listener(registry, &listener, &kb);
    wl_display_roundtrip(kb.display);
    if (!kb.seat || !kb.manager) {
        fprintf(stderr, "virtual_keyboard: the compositor offers no %s\n",
                kb.seat ? "virtual keyboard" : "seat");
        return 1;
    }
    kb.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(kb.manager, kb.seat);
    kb.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!kb.context || wl_display_roundtrip(kb.display) < 0) return 1;
    answer("ready");
    char line[4096];
    while (fgets(line, sizeof line, stdin)) run_command(&kb, line);
    return 0;
}
