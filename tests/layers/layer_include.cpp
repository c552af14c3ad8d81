// One include, compiled as a file of a layer's own folder: the layer rule's
// test builds it with ZUK_LAYER_HEADER naming a header of a layer the
// library links (it compiles) and of one it does not (it is not found).
#include ZUK_LAYER_HEADER
