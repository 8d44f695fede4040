// The resources are compiled into this library by qt_add_resources; this file
// only gives the library a source of its own.
namespace lintava_resources {
int Anchor() {
    return 0;
}
} // namespace lintava_resources
