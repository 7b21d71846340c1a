// The resource library's own object: qt_add_resources needs a target with at least one source.
namespace quorvanel_resources_anchor {
int anchor = 0;
}
