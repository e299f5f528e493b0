// GLSL ES 3.00 sources of the 3D renderer's passes.
#pragma once

namespace engine::render::gl::shaders {

// Batched meshes: world-space position, normal and tinted colour per vertex (locations 0–2); the
// depth and silhouette passes read the position only.
extern const char* const MeshVertex;
extern const char* const MeshFragment;        ///< lit, shadowed, toy-like
extern const char* const StillMeshFragment;   ///< the same reading the still shadow map only (the still layer)
extern const char* const MovingMeshFragment;  ///< the same for copies moving in a crowd, fewer shadow taps
extern const char* const CrowdAboveMeshFragment;  ///< that, the moving map only: a crowd above all at rest
extern const char* const DepthVertex;         ///< the shadow map
extern const char* const DepthFragment;
extern const char* const MaskVertex;          ///< an outlined object's silhouette
extern const char* const MaskFragment;

extern const char* const FloorVertex;
extern const char* const FloorFragment;
extern const char* const StillFloorFragment;  ///< the floor reading the still shadow map only
extern const char* const BlobVertex;          ///< soft contact shadows on the floor
extern const char* const BlobFragment;
extern const char* const RaisedBlobVertex;    ///< a raised copy's contact shadow on the still layer
extern const char* const RaisedBlobFragment;

extern const char* const FullScreenVertex;    ///< a triangle over the scissored screen
extern const char* const OutlineRowsFragment; ///< distance to the silhouette along each row
extern const char* const OutlineFragment;     ///< distance over columns, drawn as the outline

extern const char* const StillCompositeFragment;  ///< with FullScreenVertex
extern const char* const ShadowRectsVertex;  ///< instanced screen rectangles for the moving shadows
extern const char* const MovingShadowFragment;    ///< with FullScreenVertex
extern const char* const CrowdShadowFragment;     ///< with FullScreenVertex
extern const char* const JoinShadowFragment;      ///< with FullScreenVertex

extern const char* const SparkleVertex;
extern const char* const SparkleFragment;

}  // namespace engine::render::gl::shaders
