// The SEM window's contextual strip without its widgets: which controls
// the selection's kind shows (in order, with their texts and choices), the
// texts last shown or sent per setting, and what an edited control sends.
// The desktop lays the plan out as widgets; the logic here never sees one.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ginfodf;

// Where the strip's texts come from: the model's settings of the selection
// (".__SEMG.dbsettings.KEY") and its choice lists ("__SEM_STYLES..."
// arrays). The default reads the class system; tests give their own.
struct sem_settings_source {
    virtual ~sem_settings_source() = default;
    // False when the member is missing or holds no text.
    virtual bool setting(const std::string& key, std::string* out) const;
    // False when the array does not exist; its elements 0 to the last.
    virtual bool list(const std::string& name, std::vector<std::string>* out) const;
};

enum sem_strip_kind : int32_t {
    SEM_STRIP_CAPTION = 0,
    SEM_STRIP_FIELD,
    SEM_STRIP_COMBO,
    SEM_STRIP_VARLIST,  // a combo listing the dataset's variables
    SEM_STRIP_BUTTON,
    SEM_STRIP_IMAGE_BUTTON,
    SEM_STRIP_IMAGE,
};

enum sem_strip_tag : int32_t {
    SEM_TAG_VARIABLE = 10000,
    SEM_TAG_PROPERTIES = 10001,
    SEM_TAG_LATENT_NAME = 10003,
    SEM_TAG_ROTATE_MEAS_LEFT = 10004,
    SEM_TAG_ROTATE_MEAS_RIGHT = 10005,
    SEM_TAG_ROTATE_ERR_LEFT = 10006,
    SEM_TAG_ROTATE_ERR_RIGHT = 10007,
    SEM_TAG_CNS_INTERCEPT = 10008,
    SEM_TAG_CNS_PATH = 10009,
    SEM_TAG_CNS_MEAN = 10010,
    SEM_TAG_CNS_VARIANCE = 10011,
    SEM_TAG_MIRROR = 10012,
    SEM_TAG_TEXT_SIZE = 10014,
    SEM_TAG_ML_LEVEL = 10016,
    SEM_TAG_ML_LEVEL_DIALOG = 10017,
    SEM_TAG_ML_LABEL = 10018,
    SEM_TAG_AREA_COLOR = 10019,
    SEM_TAG_MODIFY_TEXT = 10020,
    SEM_TAG_ERROR_LABEL = 10023,
    SEM_TAG_FAMILY_LINK = 10024,
    SEM_TAG_GLM_VARIABLE = 10025,
    SEM_TAG_GLM_LEVEL = 10026,
};

struct sem_strip_control {
    int32_t kind = SEM_STRIP_CAPTION;
    int32_t tag = 0;        // 0 for captions and images
    std::string caption;    // a "ui_core" key (a button's title), or empty
    std::string tooltip;    // a "ui_core" key, or empty
    std::string image;      // a named image of the application
    std::string text;       // what the control shows
    std::vector<std::string> items;  // a combo's choices
    bool disabled_text = false;      // drawn in the disabled text colour
    bool editable = true;            // a combo that takes typing as well as a pick
    double pad_before = 0;           // points left before it
    double gap_after = 0;            // points left after it
};

struct sem_strip {
    std::vector<sem_strip_control> controls;
    // A setting's key to the text last shown or sent for it.
    std::map<std::string, std::string> remembered;
    // The control with the tag, null when the strip has none.
    sem_strip_control* find(int32_t tag);
};

// The strip for a selection kind (0 none to 14 Properties only; others
// give an empty strip); estmode 1 for a gsem diagram.
void sem_strip_plan(sem_strip* strip, int32_t kind, int32_t estmode, const sem_settings_source& src);

// Refills the level combo from the level labels and shows the level.
void sem_strip_fill_levels(sem_strip* strip, const sem_settings_source& src);

// Whether a control's text differs from what was last shown or sent for
// the key; a yes remembers it.
bool sem_strip_value_changed(sem_strip* strip, const std::string& key, const std::string& text);

// A control of the strip ended editing (or a button was pressed) with
// text: the signals or dialog it stands for, once the text differs from
// what the strip last knew.
void sem_strip_control_action(ginfodf* c, sem_strip* strip, int32_t tag, const std::string& text,
                              const sem_settings_source& src);

// The property setters, each sending nothing for a null context.
void sem_set_variable(ginfodf* c, const char* text);
void sem_set_glm_response(ginfodf* c, const char* name, const char* level);
void sem_set_latent_name(ginfodf* c, const char* text);
void sem_set_latent_label(ginfodf* c, const char* text);
void sem_set_error_label(ginfodf* c, const char* text);
void sem_set_intercept_constraint(ginfodf* c, const char* text);
void sem_set_path_constraint(ginfodf* c, const char* text);
void sem_set_mean_constraint(ginfodf* c, const char* text);
void sem_set_variance_constraint(ginfodf* c, const char* text);
void sem_set_text_size(ginfodf* c, const char* text);
void sem_set_family_link(ginfodf* c, const char* text);
void sem_set_area_color(ginfodf* c, const char* text);

// The strip of a diagram (made on first use; it goes with the diagram's
// canvas), and its rebuild from the model's settings for the kind that
// "toolbar" stored: the window's slot behind that subcommand.
sem_strip* sem_strip_of(const ginfodf* c);
void sem_strip_forget(const ginfodf* c);
void sem_ctx_toolbar_update(ginfodf* c);
