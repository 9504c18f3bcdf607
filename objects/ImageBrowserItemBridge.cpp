/*
 * Makes the picture-less bridge for one node; the caller owns it.
 */
#include "objects/ImageBrowserItemBridge.h"

CImageBrowserItemBridge* NoImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int node) {
    return new CNoImageBrowserItemBridge(tree, node);
}
